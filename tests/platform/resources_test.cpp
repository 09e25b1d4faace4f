// Content by resource path, with errors that name the file and the field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/resources.h"

namespace orv {
namespace {
namespace fs = std::filesystem;

// Each test runs against a temporary folder that serves as the content root: it writes JSON files
// there, opens a Resources on the folder, and checks either the listing or the text of the
// ContentError that loading or reading throws. The process id in the folder's name keeps test
// processes running side by side apart, and TearDown deletes the folder so that no file reaches
// the next test. Files can be written straight into Levels because SetUp creates it; write itself
// makes no folders.
struct ContentFolder : ::testing::Test {
    fs::path root = fs::temp_directory_path() / ("orvanta-res-" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(root / "Levels"); }
    void TearDown() override { fs::remove_all(root); }
    void write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }
    // Gives "" when the load succeeds. Searching "" for a message yields npos, so a load that
    // should have failed also fails the EXPECT_NE checks.
    std::string errorOf(Resources& r, const std::string& path) {
        try {
            (void)r.loadJson(path);
        } catch (const ContentError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(ContentFolder, MissingAndMalformedFilesNameTheFile) {
    write("Levels/Level_2.json", "{ \"colorLimit\": 5, ");
    Resources r(root);
    EXPECT_NE(errorOf(r, "Levels/Level_9").find("Levels/Level_9.json: missing"), std::string::npos);
    EXPECT_NE(errorOf(r, "Levels/Level_2").find("Levels/Level_2.json: not valid JSON"), std::string::npos);
    EXPECT_NE(errorOf(r, "../etc/passwd").find("not a resource path"), std::string::npos);
}

TEST_F(ContentFolder, ReaderNamesTheFieldThatIsWrong) {
    write("Levels/Level_1.json", R"({"colorLimit": "five", "fields": [{"rows": ["ab"], "limit": 3}, {"rows": [1]}]})");
    Resources r(root);
    ContentReader level(r.loadJson("Levels/Level_1"), "Levels/Level_1.json");
    auto message = [](auto fn) {
        try {
            fn();
        } catch (const ContentError& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    EXPECT_EQ(message([&] { (void)level.getInt("colorLimit"); }),
              "Levels/Level_1.json: colorLimit: expected an integer");
    EXPECT_EQ(message([&] { (void)level.getInt("moves"); }), "Levels/Level_1.json: moves: missing");
    auto fields = level.array("fields");
    EXPECT_EQ(fields[0].getInt("limit"), 3);
    // The path grows with each step down: element 1 of fields, then element 0 of its rows, where
    // the number 1 stands instead of a string.
    EXPECT_EQ(message([&] { (void)fields[1].strings("rows"); }),
              "Levels/Level_1.json: fields[1].rows[0]: expected a string");
    // With a default, an absent key is no error; the same call without one reports "missing", as
    // for moves above.
    EXPECT_EQ(level.getInt("absent", 7), 7);
}

TEST_F(ContentFolder, ListsTheFilesOfAFolder) {
    write("Levels/Level_2.json", "{}");
    write("Levels/Level_1.json", "{}");
    Resources r(root);
    // Written as 2 then 1 but expected as 1 then 2: the list is sorted, and its entries drop the
    // extension so that they can be passed to loadJson.
    EXPECT_EQ(r.list("Levels"), (std::vector<std::string>{"Levels/Level_1", "Levels/Level_2"}));
    EXPECT_TRUE(r.exists("Levels/Level_1"));
    EXPECT_FALSE(r.exists("Levels/Level_3"));
}

}  // namespace
}  // namespace orv
