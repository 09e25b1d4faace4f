// Tutorial steps: which hand moves on a level's first board are swaps the game takes, and which
// squares a step leaves bright; each board is written as a level file writes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/level_format.h"
#include "board/tutorial_steps.h"

namespace orv {
namespace {

// Parses level text through the same reader as a level file. Each problem found becomes a
// non-fatal test failure, so the level is still returned and the calling test goes on; a text that
// is meant to be refused cannot go through here.
LevelData readLevel(const std::string& text) {
    LevelData level(3);
    std::vector<LevelProblem> problems;
    LevelFormat::Read(nlohmann::json::parse(text), "Levels/Level_3.json", level, problems);
    for (const LevelProblem& p : problems) ADD_FAILURE() << p.text();
    return level;
}

// Writes squares as "column,row" pairs ordered by row, then column, so a test does not depend on
// the order in which the squares were found: (1,1), (0,1), (1,0) give "1,0 0,1 1,1". The list is
// taken by value, so sorting leaves the caller's alone, and no squares give an empty text.
std::string cellsText(std::vector<Vector2Int> cells) {
    std::sort(cells.begin(), cells.end(),
              [](Vector2Int a, Vector2Int b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    std::string s;
    for (Vector2Int v : cells) s += (s.empty() ? "" : " ") + std::to_string(v.x) + "," + std::to_string(v.y);
    return s;
}

// Squares are given as column, then row. In the first case the 0 at (1,0) trades places with the 1
// at (1,1), which makes row 1 read 0 0 0; the lit squares are that line plus (1,0), the other end
// of the swap. A "." in the pieces is drawn at random, so it cannot complete a line.
TEST(TutorialSteps, TheHandsSwapIsTakenWhenItMakesSomethingOfTheDesignersPieces) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::vector<std::string> pieces;
        Vector2Int from, to;
        const char* lit;  // the squares left bright, row by row; empty: the game would not take the swap
    } cases[] = {
        {"a piece moved down into a line of three",
         {". . . .", ". . . ."},
         {". 0 . .", "0 1 0 ."},
         {1, 0},
         {1, 1},
         "1,0 0,1 1,1 2,1"},
        {"either piece of the pair may make the line",
         {". . . .", ". . . ."},
         {"2 0 2 .", ". 2 . ."},
         {1, 1},
         {1, 0},
         "0,0 1,0 2,0 1,1"},
        {"a line of four, all of it lit",
         {". . . . .", ". . . . ."},
         {". . 3 . .", "3 3 1 3 ."},
         {2, 0},
         {2, 1},
         "2,0 0,1 1,1 2,1 3,1"},
        {"a 2x2 block", {". . .", ". . ."}, {"4 4 .", "4 1 4"}, {2, 1}, {1, 1}, "0,0 1,0 0,1 1,1 2,1"},
        {"a colour bomb with any coloured piece", {". . ."}, {"M 2 ."}, {0, 0}, {1, 0}, "0,0 1,0"},
        {"two striped pieces", {". . ."}, {"V1 H2 ."}, {1, 0}, {0, 0}, "0,0 1,0"},
        {"a caged piece takes part in the line",
         {". . .", "W . ."},
         {". 0 .", "0 1 0"},
         {1, 0},
         {1, 1},
         "1,0 0,1 1,1 2,1"},
        {"pieces drawn at random make no line", {". . . .", ". . . ."}, {". 0 . .", ". 1 0 ."}, {1, 0}, {1, 1}, ""},
        {"a square with no designer piece", {". . . .", ". . . ."}, {". . . .", "0 1 0 ."}, {1, 0}, {1, 1}, ""},
        {"a caged piece cannot be moved", {". W . .", ". . . ."}, {". 0 . .", "0 1 0 ."}, {1, 0}, {1, 1}, ""},
        {"squares that are not neighbours", {". . . .", ". . . ."}, {"0 . . .", ". 1 0 0"}, {0, 0}, {1, 1}, ""},
        {"a colour bomb with an ingredient", {". . ."}, {"M I0 ."}, {0, 0}, {1, 0}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nlohmann::json board{{"rows", c.rows}, {"pieces", c.pieces}};
        // The board is written out as text and parsed again, so each case takes the path of a
        // level file.
        LevelData level = readLevel(nlohmann::json{{"fields", {board}}}.dump());
        EXPECT_EQ(cellsText(TutorialSteps::MatchOf(level.fields.front(), {c.from, c.to, "text"})), c.lit);
    }
}

// Without the wall this swap would bring the 0 down between two others and make a line of three.
// The separator on the bottom of (1,0) lies exactly between the two squares.
TEST(TutorialSteps, AWallBetweenTheTwoSquaresStopsTheSwap) {
    LevelData level = readLevel(R"({"fields": [{"rows": [". . .", ". . ."], "pieces": [". 0 .", "0 1 0"],
                                   "cells": [{"at": [1, 0], "separators": ["bottom"]}]}]})");
    EXPECT_TRUE(TutorialSteps::MatchOf(level.fields.front(), {{1, 0}, {1, 1}, "text"}).empty());
}

TEST(TutorialSteps, TheLevelFileCarriesTheStepsInOrderAndEachProblemNamesItsStepAndSquare) {
    // The first step is sound. The second trades the 2 and the 1 of column 3, which lines up
    // nothing. The third breaks two rules at once, an empty text and a column beyond the board's
    // four, yet all three still have to be read without a problem.
    LevelData level = readLevel(R"({"tutorialSteps": [
          {"from": [1, 0], "to": [1, 1], "text": "Line up three."},
          {"from": [3, 0], "to": [3, 1], "text": "Not a match."},
          {"from": [0, 0], "to": [9, 0], "text": ""}],
        "fields": [{"rows": [". . . .", ". . . ."], "pieces": [". 0 . 2", "0 1 0 1"]}, {"rows": [". ."]}]})");
    // Stops the test here if steps are missing, since the lines below index into the list.
    ASSERT_EQ(level.tutorialSteps.size(), 3u);
    EXPECT_EQ(level.tutorialSteps[0].text, "Line up three.");
    EXPECT_EQ(level.tutorialSteps[1].from, (Vector2Int{3, 0}));
    std::vector<LevelProblem> problems;
    TutorialSteps::Check(level, "Levels/Level_3.json", problems);
    std::string all;
    for (const LevelProblem& p : problems) all += p.text() + "\n";
    // One problem for the second step and two for the third; the exact count also shows that the
    // first step raises none.
    EXPECT_EQ(problems.size(), 3u) << all;
    // The message counts boards from 1 but steps, rows and columns from 0, and it names the row
    // before the column while the move is written column first.
    EXPECT_NE(all.find("Levels/Level_3.json: board 1, row 0, column 3: tutorialSteps[1]: the hand's move to (3, 1) is "
                       "not a swap the game takes: the swap makes no match of the designer pieces"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("tutorialSteps[2]: text: a step says what its move does"), std::string::npos) << all;
    EXPECT_NE(all.find("tutorialSteps[2]: the move (0, 0) to (9, 0) leaves the first board (4 x 2)"), std::string::npos)
        << all;
}

TEST(TutorialSteps, AMalformedStepIsRefusedNamingItsField) {
    LevelData level(3);
    std::vector<LevelProblem> problems;
    // Read is called directly because the problem is expected here, and readLevel would report it
    // as a failure.
    LevelFormat::Read(nlohmann::json::parse(R"({"tutorialSteps": [{"from": [1], "to": [1, 1], "text": "x"}],
                                              "fields": [{"rows": ["."]}]})"),
                      "Levels/Level_3.json", level, problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].text().find("tutorialSteps[0].from: expected [column, row]"), std::string::npos)
        << problems[0].text();
}

}  // namespace
}  // namespace orv
