// The whole-board match scan over small boards written as text: which lines are matches, how
// crossings merge, which special piece each shape makes, and the quick path agreeing with the
// full search on the benchmark boards.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "board/board_cells.h"
#include "match/combine_manager.h"
#include "platform/random.h"
#include "platform/resources.h"

namespace orv {
namespace {

BonusItemCombiner authoredPatterns() {
    Resources res(ORVANTA_ASSETS_DIR);
    return BonusItemCombiner(BonusItemCombiner::LoadBehaviours(res));
}

struct Found {
    ItemsTypes type;
    std::vector<int> cells;  // sorted, duplicates kept
};

std::vector<Found> scan(CombineManager& cm, const MatchCells& cells) {
    std::vector<Found> out;
    for (int id : cm.ScanCells(cells)) {
        Found f{cm.cellCombine(id).nextType, cm.cellCombine(id).cells};
        std::sort(f.cells.begin(), f.cells.end());
        out.push_back(f);
    }
    return out;
}

struct ScanCase {
    const char* name;
    std::vector<std::string_view> rows;
    // Expected combines: kind and the number of list entries of each.
    std::vector<std::pair<ItemsTypes, int>> expected;
};

MatchCells fromRows(const std::vector<std::string_view>& rows) {
    MatchCells m;
    m.rows = static_cast<int>(rows.size());
    m.cols = static_cast<int>(rows[0].size());
    for (int r = 0; r < m.rows; ++r)
        for (int c = 0; c < m.cols; ++c) {
            char ch = rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            m.set(c, r, ch >= '0' && ch <= '9' ? ch - '0' : MatchCells::kNoPiece);
        }
    return m;
}

class ScanTable : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScanTable, FindsTheExpectedCombines) {
    const ScanCase& tc = GetParam();
    CombineManager cm(authoredPatterns());
    std::vector<Found> got = scan(cm, fromRows(tc.rows));
    ASSERT_EQ(got.size(), tc.expected.size()) << tc.name;
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].type, tc.expected[i].first) << tc.name << " combine " << i;
        EXPECT_EQ(static_cast<int>(got[i].cells.size()), tc.expected[i].second) << tc.name << " combine " << i;
    }
}

using T = ItemsTypes;
INSTANTIATE_TEST_SUITE_P(
    Boards, ScanTable,
    ::testing::Values(
        ScanCase{"line_of_three", {"000", "121", "212"}, {{T::NONE, 3}}},
        ScanCase{"column_of_three", {"012", "021", "012"}, {{T::NONE, 3}}},
        ScanCase{"two_are_never_a_match", {"00.", "11.", "..."}, {}},
        ScanCase{"line_broken_by_a_square_without_piece", {"00.00", "12121"}, {}},
        ScanCase{"four_across_makes_vertical_stripes", {"0000", "1212"}, {{T::VERTICAL_STRIPED, 4}}},
        ScanCase{"four_down_makes_horizontal_stripes", {"01", "02", "01", "02"}, {{T::HORIZONTAL_STRIPED, 4}}},
        ScanCase{"five_makes_a_colour_bomb", {"00000", "12121"}, {{T::MULTICOLOR, 5}}},
        // The L: three down and three across meeting at a corner; the shared piece counts twice.
        ScanCase{"corner_crossing_merges_into_a_package", {"0..", "0..", "000"}, {{T::PACKAGE, 6}}},
        ScanCase{"corner_at_the_top_left_is_a_package_too", {"000", "0..", "0.."}, {{T::PACKAGE, 6}}},
        ScanCase{"t_crossing_merges_into_a_package", {"000", ".0.", ".0."}, {{T::PACKAGE, 6}}},
        ScanCase{"cross_merges_into_a_package", {".0.", "000", ".0."}, {{T::PACKAGE, 6}}},
        // Five across crossed by three down: the colour bomb group comes first.
        ScanCase{"five_crossed_by_three_makes_a_colour_bomb", {"00000", "..0..", "..0.."}, {{T::MULTICOLOR, 8}}},
        ScanCase{"two_separate_lines_stay_two", {"000", "121", "111"}, {{T::NONE, 3}, {T::NONE, 3}}},
        // Seven across: only six fit the pattern window, and those six are what the colour bomb takes.
        ScanCase{"line_longer_than_the_window", {"0000000", "1212121"}, {{T::MULTICOLOR, 6}}}),
    [](const ::testing::TestParamInfo<ScanCase>& i) { return std::string(i.param.name); });

// A line with a square that holds no matchable piece in its middle (a colour bomb, an ingredient,
// a falling or destroying piece all read so) is no match, and each side stays too short.
TEST(Scan, APieceThatCannotMatchBreaksTheLine) {
    CombineManager cm(authoredPatterns());
    MatchCells m = fromRows({"00000", "12121"});
    m.set(2, 0, MatchCells::kNoPiece);
    EXPECT_TRUE(cm.ScanCells(m).empty());
    m.set(3, 0, 1);
    m.set(2, 0, 0);
    EXPECT_EQ(cm.ScanCells(m).size(), 1u);
}

TEST(Scan, WithoutPatternsEveryMatchIsPlain) {
    CombineManager cm{BonusItemCombiner()};
    std::vector<Found> got = scan(cm, fromRows({"00000", "12121"}));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].type, T::NONE);
    EXPECT_EQ(got[0].cells.size(), 5u);
}

// A combine that reduces to fewer than three in a line stops the classification: the combines
// after it are left for the next scan.
TEST(CheckCombines, ACombineThatIsNoLineStopsTheSinglesPass) {
    CombineManager cm(authoredPatterns());
    const int cols = 4;
    cm.resetCellCombines();
    int zigzag = cm.newCellCombine();
    cm.cellCombine(zigzag).cells = {0, 1, 5, 6};  // (0,0) (1,0) (1,1) (2,1)
    cm.cellCombine(zigzag).hCount = 3;
    cm.cellCombine(zigzag).vCount = 2;
    int line = cm.newCellCombine();
    cm.cellCombine(line).cells = {12, 13, 14};
    cm.cellCombine(line).hCount = 3;
    cm.cellCombine(line).vCount = 1;
    std::vector<int> owner(16, -1);
    std::vector<int> found = {zigzag, line};
    EXPECT_TRUE(cm.CheckCellCombines(found, owner, cols).empty());

    std::vector<int> lineFirst = {line, zigzag};
    EXPECT_EQ(cm.CheckCellCombines(lineFirst, owner, cols).size(), 1u);
}

// Every authored pattern, in every turn it allows, is recognised as its own kind: no earlier group
// hides it and the turns are all there.
TEST(Patterns, EachAuthoredShapeYieldsItsKindInEveryTurn) {
    BonusItemCombiner bc = authoredPatterns();
    ASSERT_FALSE(bc.bonusCombinesPatterns().empty());
    int shapes = 0;
    for (const auto& tm : bc.bonusCombinesPatterns()) {
        bool striped = tm.itemType == T::VERTICAL_STRIPED || tm.itemType == T::HORIZONTAL_STRIPED;
        if (striped) {
            EXPECT_EQ(tm.matrices.size(), 1u) << "a line keeps its direction";
        }
        for (const auto& m : tm.matrices) {
            // Lay the shape on an 8 x 8 board away from the corner.
            std::vector<int> cells;
            for (const Vec2& c : m.cells) cells.push_back((static_cast<int>(c.y) + 1) * 8 + static_cast<int>(c.x) + 2);
            std::vector<int> found;
            EXPECT_EQ(bc.GetBonusCombine(cells.data(), static_cast<int>(cells.size()), 8, found), tm.itemType)
                << itemsTypeName(tm.itemType) << " " << m.width << "x" << m.height;
            std::sort(found.begin(), found.end());
            std::sort(cells.begin(), cells.end());
            EXPECT_EQ(found, cells);
            ++shapes;
        }
    }
    // Colour bomb 2 turns, L 4, T 4, cross 1, striped 1 + 1, marmalade 1.
    EXPECT_EQ(shapes, 14);
}

TEST(Patterns, StripeDirectionFollowsTheLine) {
    BonusItemCombiner bc = authoredPatterns();
    std::vector<int> found;
    std::vector<int> across = {9, 10, 11, 12};
    std::vector<int> down = {9, 17, 25, 33};
    EXPECT_EQ(bc.GetBonusCombine(across.data(), 4, 8, found), T::VERTICAL_STRIPED);
    EXPECT_EQ(bc.GetBonusCombine(down.data(), 4, 8, found), T::HORIZONTAL_STRIPED);
}

TEST(Patterns, MalformedContentNamesTheFileAndTheField) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(ORVANTA_BINARY_DIR) / "match_bad_patterns";
    fs::create_directories(dir / "Patterns");
    std::ofstream(dir / "Patterns" / "BonusCombines.json")
        << R"({"groups":[{"itemType":"STAR","priority":1,"patterns":[["#"]]}]})";
    Resources res(dir);
    try {
        (void)BonusItemCombiner::LoadBehaviours(res);
        ADD_FAILURE() << "an unknown kind was accepted";
    } catch (const ContentError& e) {
        std::string msg = e.what();
        EXPECT_NE(msg.find("Patterns/BonusCombines.json"), std::string::npos) << msg;
        EXPECT_NE(msg.find("itemType"), std::string::npos) << msg;
    }
    // The game carries on with plain matches only.
    EXPECT_TRUE(BonusItemCombiner::FromContent(res).bonusCombinesPatterns().empty());
}

// The quick test in front of the scan changes nothing: on every benchmark board, at rest and after
// each swap that makes a line, the quick and the full scan agree.
TEST(Scan, QuickPathAgreesWithTheFullSearch) {
    std::ifstream in(std::string(ORVANTA_ASSETS_DIR) + "/../bench/data/boards-8x8-6c.txt");
    ASSERT_TRUE(in.good());
    CombineManager quick(authoredPatterns());
    CombineManager full(authoredPatterns());
    std::string digits, label;
    int boards = 0, withLines = 0;
    while (in >> digits >> label && boards < 300) {
        ++boards;
        MatchCells m = MatchCells::fromDigits(8, digits);
        EXPECT_TRUE(quick.ScanCells(m).empty());
        EXPECT_TRUE(full.ScanCellsFull(m).empty());
        for (int i = 0; i < 64; ++i) {
            for (int step : {1, 8}) {
                if ((step == 1 && i % 8 == 7) || i + step >= 64) continue;
                MatchCells s = m;
                std::swap(s.code[static_cast<std::size_t>(i)], s.code[static_cast<std::size_t>(i + step)]);
                auto a = scan(quick, s);
                std::vector<Found> b;
                for (int id : full.ScanCellsFull(s)) {
                    Found f{full.cellCombine(id).nextType, full.cellCombine(id).cells};
                    std::sort(f.cells.begin(), f.cells.end());
                    b.push_back(f);
                }
                ASSERT_EQ(a.size(), b.size());
                for (std::size_t k = 0; k < a.size(); ++k) {
                    EXPECT_EQ(a[k].type, b[k].type);
                    EXPECT_EQ(a[k].cells, b[k].cells);
                }
                if (!a.empty()) ++withLines;
            }
        }
    }
    EXPECT_EQ(boards, 300);
    EXPECT_GT(withLines, 300);
}

// The quick test on the board's cell view answers as the scan's bytes do, 32 or 16 cells at a
// time, on boards of every size up to 16 x 16 with holes and pieces that take no part in lines (a line must not run
// over a row's end or past the last row).
TEST(Scan, AnyLineOnTheCellViewAgreesWithTheScansBytes) {
    std::mt19937 gen(5);
    std::uniform_int_distribution<int> side(3, 16), pct(0, 99);
    int withLines = 0;
    for (int n = 0; n < 4000; ++n) {
        const int rows = side(gen), cols = side(gen);
        const int colours = std::uniform_int_distribution<int>(2, 7)(gen);
        BoardCells view;
        view.clear(rows, cols);
        MatchCells bytes(cols, rows);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                if (pct(gen) < 8) continue;  // a hole
                const auto colour = static_cast<std::int8_t>(std::uniform_int_distribution<int>(0, colours - 1)(gen));
                std::uint8_t piece = PiecePresent | PieceCombinable;
                if (pct(gen) < 90) piece |= PieceMatchable;
                view.set(c, r, colour, 0, piece, SquareCanGoInto | SquareCanGoOut);
                if (piece & PieceMatchable) bytes.set(c, r, colour);
            }
        const bool expected = CombineManager::AnyLine(bytes);
        ASSERT_EQ(CombineManager::AnyLine(view), expected) << rows << " x " << cols << ", board " << n;
        ASSERT_EQ(CombineManager::AnyLineNarrow(view), expected) << rows << " x " << cols << ", board " << n;
        withLines += expected;
    }
    EXPECT_GT(withLines, 400);
    EXPECT_LT(withLines, 3600);
}

}  // namespace
}  // namespace orv
