// The renderer on an off-screen surface: what lands where, in which order, and the PNG it writes.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "backends/sdl/offscreen.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/render.h"
#include "support/test_world.h"

namespace orv {
namespace {

// A small portrait screen: 90 x 160 pixels, a camera of half-height 5, so 16 pixels a world unit.
constexpr int kW = 90, kH = 160;
// The three colours differ by a full 1 in two channels, far more than near() allows, so one cannot
// pass for another.
constexpr Color kBackground{0, 0, 1, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};

// The world gets the same size as the off-screen surface; the pixel positions in these tests rely
// on the two being equal.
WorldConfig smallScreen() {
    WorldConfig c;
    c.screenWidth = kW;
    c.screenHeight = kH;
    return c;
}

// A world and a surface of the same size, with helpers that add one object each and return its
// component, so a test can still change it before the first frame. Nothing is drawn until at() is
// called; after that screen.pixel() reads the same picture without drawing again, but counts rows
// from the top.
struct Screen {
    testing::TestWorld tw{smallScreen()};
    Offscreen screen{kW, kH};

    Camera& camera(Vec3 at = {0, 0, -10}) {
        GameObject& obj = GameObject::create("Main Camera");
        obj.transform().setLocalPosition(at);
        auto& cam = obj.addComponent<Camera>();
        cam.backgroundColor = kBackground;
        return cam;
    }
    // The place and size are in world units: a size of 2 makes a square 32 pixels across, from 29
    // to 61 when it stands at the origin.
    SpriteRenderer& sprite(std::string id, Vec3 at, float size, Color tint = Color::white(), int order = 0) {
        GameObject& obj = GameObject::create("Sprite");
        obj.transform().setLocalPosition(at);
        auto& s = obj.addComponent<SpriteRenderer>();
        s.sprite = std::move(id);
        s.size = {size, size};
        s.color = tint;
        s.sortingOrder = order;
        return s;
    }
    // Unlike sprite(), this takes screen pixels, with the centre measured from the bottom left.
    // The order belongs to the rectangle, not to the image.
    UIImage& uiImage(Vec2 center, Vec2 size, Color colour, int order = 0) {
        GameObject& obj = GameObject::create("Image");
        auto& rect = obj.addComponent<UIRect>();
        rect.center = center;
        rect.size = size;
        rect.order = order;
        auto& img = obj.addComponent<UIImage>();
        img.sprite = "shape/rect";
        img.color = colour;
        return img;
    }
    // Pixel at screen coordinates with the origin at the bottom left, as the game counts them.
    Color at(int x, int yFromBottom) {
        tw.frame();
        screen.draw(tw.world);
        // The bottom row, 0, is row 159 of the surface, and 80 becomes 79.
        return screen.pixel(x, kH - 1 - yFromBottom);
    }
};

// Each channel may be off by just under 0.1, which leaves room for rounding and blending; alpha is
// not compared.
bool near(Color a, Color b) {
    return std::abs(a.r - b.r) < 0.1f && std::abs(a.g - b.g) < 0.1f && std::abs(a.b - b.b) < 0.1f;
}
// Looser than near(), for pictures whose red need not be the pure one.
bool reddish(Color c) { return c.r > 0.7f && c.g < 0.35f && c.b < 0.35f; }

TEST(Screenshot, RedPieceAtTheCentreIsRedThereAndTheBackgroundElsewhere) {
    Screen s;
    s.camera();
    s.sprite("item/0", {0, 0, 0}, 2);  // the red piece, 32 pixels across
    EXPECT_TRUE(reddish(s.at(45, 80)));
    EXPECT_TRUE(near(s.screen.pixel(2, 2), kBackground));
    // Rows count from the top here. The piece covers about rows 64 to 96, so 20 and 140 are well
    // clear of it on either side.
    EXPECT_TRUE(near(s.screen.pixel(45, 20), kBackground));   // above the piece
    EXPECT_TRUE(near(s.screen.pixel(45, 140), kBackground));  // below it
}

TEST(Screenshot, PngOnDiskHoldsWhatWasDrawn) {
    Screen s;
    s.camera();
    s.sprite("shape/rect", {0, 0, 0}, 2, kRed);
    (void)s.at(0, 0);
    const auto file =
        std::filesystem::temp_directory_path() / ("orvanta-screenshot-test-" + std::to_string(::getpid()) + ".png");
    std::string why;
    ASSERT_TRUE(s.screen.savePng(file, &why)) << why;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // The loader may choose another layout for the pixels; after this each one is a single number,
    // alpha first, then red, green and blue.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    // The pitch is a row's length in bytes, possibly with padding, hence the division by the 4
    // bytes of a pixel. With a pitch of 360, pixel (45, 80) is number 80 * 360 / 4 + 45 = 7245.
    auto pixel = [&](int x, int y) { return static_cast<const Uint32*>(rgba->pixels)[y * rgba->pitch / 4 + x]; };
    EXPECT_EQ(rgba->w, kW);
    EXPECT_EQ(rgba->h, kH);
    // An exact comparison is possible because PNG loses nothing and the plain rectangle has one
    // flat colour.
    EXPECT_EQ(pixel(45, 80), 0xFFFF0000u);
    EXPECT_EQ(pixel(2, 2), 0xFF0000FFu);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);
    std::filesystem::remove(file);
}

TEST(Screenshot, SavingToAFolderThatDoesNotExistSaysWhy) {
    Screen s;
    s.camera();
    (void)s.at(0, 0);
    std::string why;
    EXPECT_FALSE(s.screen.savePng("/nonexistent-folder/shot.png", &why));
    // The message must carry the whole path, so that the user can see which file was meant.
    EXPECT_NE(why.find("/nonexistent-folder/shot.png"), std::string::npos) << why;
}

TEST(Screenshot, ADiskWithNoRoomIsReportedAndLeavesNoPicture) {
    const auto file =
        std::filesystem::temp_directory_path() / ("orvanta-full-disk-" + std::to_string(::getpid()) + ".png");
    // A child whose files may not grow past a few bytes stands for a full disk.
    pid_t child = fork();
    // The limit set below holds for a whole process, so it goes into a child and the test run
    // itself can go on writing.
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Going over the size limit raises this signal, which would end the child; ignored, it
        // turns into a failed write that savePng can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // Sixteen bytes are too few for any PNG: its signature and the start of the first chunk
        // already use them up.
        rlimit limit{16, 16};
        setrlimit(RLIMIT_FSIZE, &limit);
        Offscreen screen(kW, kH);
        std::string why;
        const bool written = screen.savePng(file, &why);
        const bool mentioned = why.find(file.string()) != std::string::npos;
        // A failed check in the child would not reach the parent's results, so the answer travels
        // as the exit status, the worst finding first. _exit leaves at once, without flushing
        // output buffers copied from the parent or running exit handlers.
        _exit(written ? 1 : std::filesystem::exists(file) ? 2 : mentioned ? 0 : 3);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal has no exit status to read, so that has to fail first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: said written, 2: left a file, 3: the error does not name the file";
    std::filesystem::remove(file);
}

// A picture goes only to a new name or over a regular file; a link, a device, a pipe or a folder
// under the name is refused and left as it was.
TEST(Screenshot, OnlyANewFileOrARegularFileIsWrittenOver) {
    // mkdtemp writes the chosen name over the X's, so this must be an array of its own and not a
    // pointer to a literal.
    char made[] = "/tmp/orvanta-shot-target-XXXXXX";
    ASSERT_NE(::mkdtemp(made), nullptr);
    const std::filesystem::path dir = made;
    // The bystander: the first link points at it, and a picture written through that link would
    // destroy its text.
    const auto other = dir / "other.txt";
    struct Case {
        const char* name;
        std::function<bool(const std::filesystem::path&)> make;  // false: cannot be made here
        bool written;
    };
    // The makers keep references to dir and other, so both must live as long as this list.
    const Case cases[] = {
        {"nothing there", [](const auto&) { return true; }, true},
        {"a regular file", [](const auto& p) { return std::ofstream(p) << "old", true; }, true},
        {"a link to a regular file", [&](const auto& p) { return ::symlink(other.c_str(), p.c_str()) == 0; }, false},
        {"a link to nothing", [&](const auto& p) { return ::symlink((dir / "none").c_str(), p.c_str()) == 0; }, false},
        {"a pipe", [](const auto& p) { return ::mkfifo(p.c_str(), 0600) == 0; }, false},
        {"a folder", [](const auto& p) { return std::filesystem::create_directory(p); }, false},
        // Only root may make one; /dev/null's numbers, in a folder of the test's own.
        {"a device node", [](const auto& p) { return ::mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0; }, false},
    };
    Offscreen screen(kW, kH);
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case, so damage done in one is not blamed on the next.
        std::ofstream(other) << "keep me";
        // A name of its own for each case, shot1.png and so on, so that nothing made earlier is in
        // the way.
        const auto target = dir / ("shot" + std::to_string(++index) + ".png");
        if (!c.make(target)) {
            // What the system will not let this user make is skipped, but the first case makes
            // nothing and so has no excuse.
            ASSERT_NE(std::string(c.name), "nothing there");
            continue;
        }
        // symlink_status looks at the name itself and does not follow a link; otherwise a link to
        // a file would count as a regular file, and one to nothing as absent.
        const auto before = std::filesystem::symlink_status(target).type();
        std::string why;
        EXPECT_EQ(screen.savePng(target, &why), c.written) << why;
        if (c.written) {
            // Also true for the first case, where the file is new.
            EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(target)));
        } else {
            EXPECT_NE(why.find(target.string()), std::string::npos) << why;
            // The reason is checked as well as the path, so that a refusal for some other cause
            // does not pass.
            EXPECT_NE(why.find("only a new file or a regular file"), std::string::npos) << why;
            EXPECT_EQ(std::filesystem::symlink_status(target).type(), before) << "left as it was";
        }
        // Checked after every case, written or refused, because only the file's own text shows
        // whether something went through the link.
        std::ifstream kept(other);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep me");
    }
    // The dot after the ending matters: a finished shot1.png does not match, while a leftover
    // named after its target with a further ending does.
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(entry.path().string().find(".png."), std::string::npos) << "no half-made file left: " << entry.path();
    std::filesystem::remove_all(dir);
}

// Each case builds a scene and names a pixel (origin bottom left) and the colour it must have.
struct DrawCase {
    const char* name;
    // Only sets the scene up; the test draws it afterwards, so changes made here are in the first
    // frame.
    std::function<void(Screen&)> build;
    int x, y;
    Color expected;
};

class DrawOrder : public ::testing::TestWithParam<DrawCase> {};

// One frame and one pixel for each case, in a new world, so the cases cannot affect each other.
TEST_P(DrawOrder, PixelShowsTheRightThing) {
    Screen s;
    GetParam().build(s);
    EXPECT_TRUE(near(s.at(GetParam().x, GetParam().y), GetParam().expected)) << GetParam().name;
}

// The tests are numbered by the function at the end, since the names hold spaces and commas, which
// a test name may not. A case put in between therefore renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Renderer, DrawOrder,
    ::testing::Values(DrawCase{"higher sorting order on top, whatever the creation order",
                               [](Screen& s) {
                                   s.camera();
                                   // The red one is made first, so drawing by age alone would
                                   // leave green on top.
                                   s.sprite("shape/rect", {}, 2, kRed, 1);
                                   s.sprite("shape/rect", {}, 2, kGreen, 0);
                               },
                               45, 80, kRed},
                      DrawCase{"equal sorting order: the later one on top",
                               [](Screen& s) {
                                   s.camera();
                                   s.sprite("shape/rect", {}, 2, kRed);
                                   s.sprite("shape/rect", {}, 2, kGreen);
                               },
                               45, 80, kGreen},
                      DrawCase{"the camera's position moves the view",
                               [](Screen& s) {
                                   // If the camera's place were ignored, the sprite would be
                                   // centred at 45 + 48 = 93, past the right edge, and the middle
                                   // would stay blue.
                                   s.camera({3, 2, -10});
                                   s.sprite("shape/rect", {3, 2, 0}, 1, kRed);
                               },
                               45, 80, kRed},
                      DrawCase{"a sprite on an inactive object is not drawn",
                               [](Screen& s) {
                                   s.camera();
                                   // Here the whole object is switched off; the next case but one
                                   // line of setup differs, as it hides just the sprite and leaves
                                   // its object active.
                                   s.sprite("shape/rect", {}, 2, kRed).gameObject().setActive(false);
                               },
                               45, 80, kBackground},
                      DrawCase{"a hidden sprite is not drawn",
                               [](Screen& s) {
                                   s.camera();
                                   s.sprite("shape/rect", {}, 2, kRed).visible = false;
                               },
                               45, 80, kBackground},
                      DrawCase{
                          "the object's scale sizes the sprite",
                          [](Screen& s) {
                              s.camera();
                              // 16 pixels times 3 reach from 21 to 69, so the pixel at 65 is red;
                              // unscaled, the sprite would end at 53.
                              s.sprite("shape/rect", {}, 1, kRed).transform().setLocalScale({3, 3, 1});  // 48 px wide
                          },
                          45 + 20, 80, kRed},
                      DrawCase{"UI is drawn over world sprites of any order",
                               [](Screen& s) {
                                   s.camera();
                                   // Its order is far above the image's 0, so a single list sorted
                                   // by order would put red on top.
                                   s.sprite("shape/rect", {}, 2, kRed, 1000);
                                   s.uiImage({45, 80}, {20, 20}, kGreen);
                               },
                               45, 80, kGreen},
                      DrawCase{"higher UI order on top",
                               [](Screen& s) {
                                   s.camera();
                                   // The higher order is made first here too, so the result cannot
                                   // come from the order of creation.
                                   s.uiImage({45, 80}, {20, 20}, kRed, 5);
                                   s.uiImage({45, 80}, {20, 20}, kGreen, 1);
                               },
                               45, 80, kRed},
                      DrawCase{"a half fill shows the left half",
                               [](Screen& s) {
                                   s.camera();
                                   // The box runs from 25 to 65 and its filled half ends at 45, so
                                   // 35 is red here and 55, in the next case, is background.
                                   s.uiImage({45, 80}, {40, 20}, kRed).fillAmount = 0.5f;
                               },
                               35, 80, kRed},
                      DrawCase{"a half fill leaves the right half empty",
                               [](Screen& s) {
                                   s.camera();
                                   s.uiImage({45, 80}, {40, 20}, kRed).fillAmount = 0.5f;
                               },
                               55, 80, kBackground},
                      DrawCase{"with no camera the UI still draws",
                               [](Screen& s) {
                                   // The camera is left out on purpose: the image is placed in
                                   // screen pixels and needs none.
                                   s.uiImage({45, 80}, {20, 20}, kGreen);
                               },
                               45, 80, kGreen}),
    [](const ::testing::TestParamInfo<DrawCase>& param) { return std::to_string(param.index); });

// A panel is sliced in nine: its corners keep their round whatever the box's shape, where a
// stretched picture would round them over more of a taller box.
TEST(Screenshot, APanelKeepsItsCornersAtAnySize) {
    // Draws a red panel 80 wide and measures how far its top left corner is cut away, in steps
    // along the diagonal.
    auto cornerDepth = [](float height) {
        Screen s;
        s.camera();
        UIImage& panel = s.uiImage({45, 80}, {80, height}, kRed);
        panel.sprite = "ui/panel";
        (void)s.at(45, 80);
        // The box's corner, counted from the top: 45 - 40 = 5 across, and 40 down for a height of
        // 80 or 5 for a height of 150.
        const int left = 5, top = static_cast<int>(80 - height / 2);
        int depth = 0;  // pixels along the corner's diagonal before the panel starts
        while (depth < 30 && !reddish(s.screen.pixel(left + depth, top + depth))) ++depth;
        // If no panel were drawn, both measurements would stop at the limit of 30 and agree; this
        // catches that.
        EXPECT_TRUE(reddish(s.screen.pixel(45, 80)));
        return depth;
    };
    const int square = cornerDepth(80), tall = cornerDepth(150);
    // A corner that is not round at all would give 0 for both boxes and pass the comparison below.
    EXPECT_GT(square, 3);
    EXPECT_EQ(tall, square);
}

// A picture that is not stretched keeps its shape in a box of another shape, centred.
TEST(Screenshot, ARoundPictureStaysRoundInAWideBox) {
    Screen s;
    s.camera();
    UIImage& coin = s.uiImage({45, 80}, {80, 20}, kRed);
    // Replaces the plain rectangle the helper sets, which may fill any box.
    coin.sprite = "ui/heart";
    (void)s.at(45, 80);
    // The box reaches from 5 to 85, so column 8 is inside it and would be red if the picture were
    // stretched. A square picture 20 high takes only 35 to 55.
    EXPECT_TRUE(near(s.screen.pixel(8, 80), kBackground)) << "not squeezed across the box";
}

// The finer sheets where the screen has more pixels than the logical one, or the display more
// pixels than the window.
TEST(Screenshot, TwiceTheSheetsOnAScreenWithMorePixels) {
    struct Case {
        int screenW, screenH;
        float density;
        int scale;
    };
    // Twice the pixels or twice the density each ask for scale 2, while a screen of half the size
    // stays at 1 and does not go below it.
    for (const Case& c :
         {Case{kW, kH, 1, 1}, Case{kW / 2, kH / 2, 1, 1}, Case{kW * 2, kH * 2, 1, 2}, Case{kW, kH, 2, 2}}) {
        SCOPED_TRACE(::testing::Message() << c.screenW << "x" << c.screenH << " at " << c.density);
        testing::TestWorld tw{smallScreen()};
        // The first pair is the surface in real pixels, the second the logical screen laid over
        // it; the world keeps the logical size in every case.
        Offscreen screen(c.screenW, c.screenH, kW, kH);
        screen.renderer().setPixelDensity(c.density);
        GameObject& cam = GameObject::create("Main Camera");
        cam.transform().setLocalPosition({0, 0, -10});
        cam.addComponent<Camera>().backgroundColor = kBackground;
        GameObject& piece = GameObject::create("Piece");
        piece.addComponent<SpriteRenderer>().sprite = "item/0";
        tw.frame();
        screen.draw(tw.world);
        // Asked after the drawing, when the scale has been put to use; the red pixel below shows
        // that the chosen sheet really holds the piece.
        EXPECT_EQ(screen.renderer().sheetScale(), c.scale);
        EXPECT_TRUE(reddish(screen.pixel(c.screenW / 2, c.screenH / 2)));
    }
}

// A sprite the sheets do not hold is left out, never drawn as a stand-in, and said once.
TEST(Screenshot, UnknownSpriteIsLeftOutAndReportedOnce) {
    // Made before the screen, so that no report can come out before the capture listens.
    LogCapture log;
    Screen s;
    s.camera();
    s.sprite("lava/pool", {}, 2);
    s.sprite("lava/pool", {}, 1.2f);  // another size, the same missing picture
    // This frame and the one from the next call both meet the missing picture, twice each: four
    // chances to report it, and one line is expected.
    EXPECT_TRUE(near(s.at(45, 80), kBackground));
    (void)s.at(45, 80);
    int reports = 0;
    // The comparison adds 1 for each line that names the sprite, so other messages do not disturb
    // the count.
    for (const LogLine& line : log.lines()) reports += line.text.find("lava/pool") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

TEST(Screenshot, SmallerScreenShowsTheWholeLogicalScreenScaled) {
    testing::TestWorld tw{smallScreen()};
    // One real pixel stands for two logical ones in each direction, so the logical centre (45, 80)
    // falls at about (22, 40).
    Offscreen half(kW / 2, kH / 2, kW, kH);  // as a window half the logical size shows it
    GameObject& cam = GameObject::create("Main Camera");
    cam.transform().setLocalPosition({0, 0, -10});
    cam.addComponent<Camera>().backgroundColor = kBackground;
    GameObject& piece = GameObject::create("Piece");
    piece.transform().setLocalPosition({2, 0, 0});  // 32 logical pixels right of the centre
    auto& s = piece.addComponent<SpriteRenderer>();
    s.sprite = "item/0";
    // 24 logical pixels, so 12 real ones: the piece covers about 32 to 44 and leaves the centre
    // column free for the background check.
    s.size = {1.5f, 1.5f};
    tw.frame();
    half.draw(tw.world);
    // 32 logical pixels are 16 real ones; drawn without scaling, the piece would be centred past
    // the right edge of 45.
    EXPECT_TRUE(reddish(half.pixel(22 + 16, 40)));
    EXPECT_TRUE(near(half.pixel(22, 40), kBackground));
}

TEST(Screenshot, TextIsDrawnWithTheFont) {
    Screen s;
    // Stops here with the cause, since without the font file the count below would look like a
    // fault in the drawing.
    ASSERT_TRUE(std::filesystem::exists(RenderSettings{}.fontPath)) << "the font package is not installed";
    // Black has no green in it, so every bright green pixel comes from the letters.
    s.camera().backgroundColor = Color::black();
    GameObject& obj = GameObject::create("Label");
    auto& rect = obj.addComponent<UIRect>();
    rect.center = {45, 80};
    rect.size = {90, 40};
    auto& text = obj.addComponent<UIText>();
    text.text = "HHHH";
    text.fontSize = 30;
    text.color = kGreen;
    (void)s.at(0, 0);
    int lit = 0;
    // These forty rows are the height of the label's box.
    for (int y = 60; y < 100; ++y)
        for (int x = 0; x < kW; ++x) lit += s.screen.pixel(x, y).g > 0.8f;
    // A count and not fixed places, because the exact shapes depend on the font.
    EXPECT_GT(lit, 50);
    EXPECT_TRUE(s.screen.renderer().hasFont());
}

TEST(Screenshot, MissingFontIsReportedOnceAndTheRestIsDrawn) {
    LogCapture log;
    testing::TestWorld tw{smallScreen()};
    RenderSettings settings;
    settings.fontPath = "/nonexistent/font.ttf";
    Offscreen screen(kW, kH, settings);
    GameObject& cam = GameObject::create("Main Camera");
    cam.addComponent<Camera>().backgroundColor = kBackground;
    // Two labels in two drawings need the font four times, yet one report is expected.
    for (const char* label : {"one", "two"}) {
        GameObject& obj = GameObject::create(label);
        obj.addComponent<UIRect>().center = {45, 80};
        obj.addComponent<UIText>().text = label;
    }
    GameObject& piece = GameObject::create("Piece");
    piece.addComponent<SpriteRenderer>().sprite = "item/0";
    tw.frame();
    screen.draw(tw.world);
    screen.draw(tw.world);
    EXPECT_FALSE(screen.renderer().hasFont());
    int reports = 0;
    for (const LogLine& line : log.lines()) reports += line.text.find("/nonexistent/font.ttf") != std::string::npos;
    EXPECT_EQ(reports, 1);
    // A missing font must cost only the text: the sprite in the same frame still appears.
    EXPECT_TRUE(reddish(screen.pixel(45, 80)));
}

}  // namespace
}  // namespace orv
