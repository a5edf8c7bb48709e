// `kiko story --report`: the page opens in a headless browser and its charts are drawn.

#include "KikoProcess.h"
#include "TestEngine.h"

#include <gmock/gmock.h>
#include <stb_image.h>

#include <array>
#include <vector>
#include <fstream>
#include <memory>
#include <sstream>

namespace kiko {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

struct Rgb {
    int r, g, b;
};

// Pixels of `colour` (give or take anti-aliasing) in the rows of the charts' plot areas, whose
// background is #f8f9fa (and the few rows of a line along their edge): the same colours in the
// table and the legend do not count.
std::size_t ChartPixels(const unsigned char* image, int width, int height, Rgb colour) {
    auto at = [&](int x, int y) { return image + (static_cast<std::ptrdiff_t>(y) * width + x) * 3; };
    auto near = [](const unsigned char* p, Rgb c) {
        return std::abs(p[0] - c.r) <= 12 && std::abs(p[1] - c.g) <= 12 && std::abs(p[2] - c.b) <= 12;
    };
    std::vector<bool> plotRow(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        int plot = 0;
        for (int x = 0; x < width; ++x)
            if (const unsigned char* p = at(x, y); p[0] == 248 && p[1] == 249 && p[2] == 250) ++plot;
        plotRow[static_cast<std::size_t>(y)] = plot >= 100;
    }
    std::size_t found = 0;
    for (int y = 0; y < height; ++y) {
        bool inside = false;
        for (int d = -3; d <= 3 && !inside; ++d)
            inside = y + d >= 0 && y + d < height && plotRow[static_cast<std::size_t>(y + d)];
        if (!inside) continue;
        for (int x = 0; x < width; ++x) found += near(at(x, y), colour) ? 1 : 0;
    }
    return found;
}

TEST(JourneyPage, OpensInAHeadlessBrowserWithItsChartsDrawn) {
    const test::TempDir dir;
    const std::filesystem::path page = dir.Path() / "journey.html";
    std::filesystem::create_directories(dir.Path() / "kiko");
    const test::Outcome story = test::RunKiko(
        KIKO_BIN, {"story", "--fresh", "--levels", "0-1", "--report", page.string()}, dir.Path() / "kiko");
    ASSERT_EQ(story.status, 0) << story.err;
    std::ifstream in(page);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_THAT(text.str(), HasSubstr("<svg"));
    EXPECT_THAT(text.str(), HasSubstr("scene load GamePlay"));
    EXPECT_THAT(text.str(), Not(HasSubstr("<script")));

    ASSERT_STRNE(KIKO_CHROMIUM, "") << "chromium is not installed (scripts/setup installs it)";
    const std::filesystem::path shot = dir.Path() / "journey.png";
    std::filesystem::create_directories(dir.Path() / "browser");
    const test::Outcome browser = test::RunKiko(
        KIKO_CHROMIUM,
        {"--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars", "--no-first-run",
         "--user-data-dir=" + (dir.Path() / "browser" / "profile").string(), "--window-size=1100,1700",
         "--screenshot=" + shot.string(), "file://" + page.string()},
        dir.Path() / "browser", {"HOME=" + (dir.Path() / "browser").string()});
    ASSERT_EQ(browser.status, 0) << browser.err;
    int width = 0;
    int height = 0;
    int channels = 0;
    const std::unique_ptr<unsigned char, decltype(&stbi_image_free)> image(
        stbi_load(shot.string().c_str(), &width, &height, &channels, 3), &stbi_image_free);
    ASSERT_TRUE(image) << shot;
    // The frame times' line and the busiest frames' markers; the coins' and the rewards' lines.
    EXPECT_GT(ChartPixels(image.get(), width, height, {28, 126, 214}), 500u);
    EXPECT_GT(ChartPixels(image.get(), width, height, {232, 89, 12}), 100u);
    EXPECT_GT(ChartPixels(image.get(), width, height, {47, 158, 68}), 500u);
    EXPECT_GT(ChartPixels(image.get(), width, height, {240, 140, 0}), 500u);
}

}  // namespace
}  // namespace kiko
