/*
 * Plays automatic games over a grid of bots, levels and seeds, and turns the results into win
 * rates, star spreads and other balance figures. Simulate plays the runs on a pool of threads,
 * then calls SummarizeLevel for each pairing of bot and level. The report it returns feeds the
 * table, JSON, CSV and chart writers and the balance rule check, which only read it. Two parsers
 * turn text lists of bots and levels into vectors of the kind Simulate takes.
 */
#include "tools/balance_sim.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <exception>
#include <mutex>
#include <thread>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/scenes.h"
#include "board/loading_manager.h"
#include "platform/resources.h"

namespace orv {

namespace {

const char* statusName(AutoplayStatus s) {
    switch (s) {
        case AutoplayStatus::Won: return "won";
        case AutoplayStatus::Lost: return "lost";
        case AutoplayStatus::NoSuchLevel: return "no such level";
        case AutoplayStatus::Unfinished: return "unfinished";
        case AutoplayStatus::BrokenLevel: return "broken level";
    }
    // Reached only by a value outside the enumerators, which is then reported like a run that did
    // not end.
    return "unfinished";
}

// The limit of a level as its file states it (moves or seconds), read without a running game.
void readLimit(Resources& resources, int level, bool& timed, int& limit) {
    // Both outputs are set before anything can fail, so a missing file gives a limit of 0 counted
    // in moves.
    timed = false;
    limit = 0;
    std::string path = LoadingManager::LevelResourcePath(level);
    try {
        if (!resources.exists(path)) return;
        const nlohmann::json& node = resources.loadJson(path);
        timed = node.value("limitType", std::string("MOVES")) == "TIME";
        limit = node.value("limit", 25);
    } catch (const std::exception&) {
        // The run itself reports a level that cannot be read.
    }
}

// Takes its own copy of the values because it sorts them, so the caller's order stays as it was.
int percentileOf(std::vector<int> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // Picks the nearest existing value and never averages: for 10, 20, 30, 40 and p = 0.5 the
    // place is 1.5, rounded to 2, which gives 30.
    auto index = static_cast<std::size_t>(std::lround(p * double(values.size() - 1)));
    return values[std::min(index, values.size() - 1)];
}

std::string percent(double share) { return fmt::format("{:.0f} %", share * 100); }

std::string starsText(const LevelSummary& s) {
    if (!s.wins) return "–";
    return fmt::format("{}/{}/{}/{}", s.starsCount[0], s.starsCount[1], s.starsCount[2], s.starsCount[3]);
}

}  // namespace

// Counts the runs that SummarizeLevel filed as neither won nor lost, so a missing or broken level
// counts here as well as a run that was cut off.
int SimReport::unfinishedCount() const {
    int n = 0;
    for (const LevelSummary& s : levels) n += static_cast<int>(s.unfinished.size());
    return n;
}

// Picks its own runs out of the full list, so the caller can pass the runs of every level and bot.
// Score figures and the median left over come from wins alone, while the best 5 % figure looks at
// all the runs of the pairing.
LevelSummary SummarizeLevel(int level, bool timed, int limit, const std::vector<SimRun>& runs, BotProfile bot) {
    LevelSummary s;
    s.bot = bot;
    s.level = level;
    s.timed = timed;
    s.limit = limit;
    std::vector<int> scores, left, everyRunLeft;
    for (const SimRun& r : runs) {
        if (r.level != level || r.bot != bot) continue;
        ++s.runs;
        s.stuckMoves += r.stuckMoves;
        int runLeft = -1;  // a run that was not won ranks below every win
        if (r.status == AutoplayStatus::Won) {
            ++s.wins;
            scores.push_back(r.score);
            left.push_back(r.limitLeft);
            // The clamp keeps the index inside the four counters, 0 to 3 stars, whatever the run
            // reports.
            s.starsCount[std::clamp(r.stars, 0, 3)] += 1;
            runLeft = r.limitLeft;
        } else if (r.status == AutoplayStatus::Lost) {
            ++s.losses;
        } else {
            s.unfinished.push_back(r);
        }
        everyRunLeft.push_back(runLeft);
    }
    if (!scores.empty()) {
        s.scoreMin = *std::min_element(scores.begin(), scores.end());
        s.scoreMax = *std::max_element(scores.begin(), scores.end());
        s.scoreMedian = percentileOf(scores, 0.5);
        std::sort(left.begin(), left.end());
        // An even count averages the two middle values, unlike the score median: 3, 4, 7, 9 gives
        // 5.5. Dividing by 2.0 keeps the half.
        s.limitLeftMedian =
            left.size() % 2 ? left[left.size() / 2] : (left[left.size() / 2 - 1] + left[left.size() / 2]) / 2.0;
    }
    if (!everyRunLeft.empty()) {
        std::sort(everyRunLeft.begin(), everyRunLeft.end(), std::greater<>());
        // A twentieth of the runs, rounded up and at least one: 20 runs give 1, 21 give 2 and 100
        // give 5.
        std::size_t best = std::max<std::size_t>(1, (everyRunLeft.size() + 19) / 20);
        double sum = 0;
        // The -1 of a run that was not won counts as 0 here. With 40 runs and a single win that
        // had 6 left, the best two are 6 and -1, and the figure is 3.0.
        for (std::size_t i = 0; i < best; ++i) sum += std::max(everyRunLeft[i], 0);
        s.limitLeftBest5 = sum / double(best);
    }
    return s;
}

// Blocks until the whole pool has finished. The cancelled callback is asked from several worker
// threads, possibly at the same moment, so it has to bear that; playsRun is asked only on the
// calling thread, before any worker starts.
SimReport Simulate(const SimOptions& options) {
    SimReport report;
    report.assetsDir = options.assetsDir;
    report.maxSeconds = options.maxSeconds;
    const auto start = std::chrono::steady_clock::now();
    report.bots = options.bots.empty() ? std::vector<BotProfile>{BotProfile::Hint} : options.bots;
    struct Job {
        BotProfile bot;
        int level;
        unsigned seed;
    };
    std::vector<Job> jobs;
    // Counts every combination of bot, level and seed, also those playsRun turns down. A
    // combination so keeps its number whichever others are played, and separate calls with the
    // same options can share out the grid by it.
    std::size_t place = 0;
    for (BotProfile bot : report.bots)
        for (int level : options.levels)
            for (int i = 0; i < options.seeds; ++i, ++place)
                if (!options.playsRun || options.playsRun(place))
                    jobs.push_back({bot, level, options.firstSeed + static_cast<unsigned>(i)});
    // Sized before the workers start, so that each can fill its own slot without the vector moving
    // in memory. The results keep the order of the jobs, whichever run ends first.
    report.runs.resize(jobs.size());

    int threads = options.threads > 0 ? options.threads : static_cast<int>(std::thread::hardware_concurrency());
    // The hardware count may be 0 when it is not known, so at least one thread is used. More
    // threads than jobs would have nothing to do: 16 threads for 3 jobs become 3.
    threads = std::clamp(threads, 1, std::max<int>(1, static_cast<int>(jobs.size())));
    report.threads = threads;

    AutoplayOptions play;
    // The game's own scenes, as the command-line bot and a player play them.
    play.registerScenes = registerScenes;
    play.assetsDir = options.assetsDir;
    play.content = options.content;
    play.maxSeconds = options.maxSeconds;

    std::atomic<std::size_t> next{0};
    std::mutex progressLock;
    int done = 0;
    std::exception_ptr error;
    auto worker = [&] {
        // The atomic increment hands each index to one worker only, which shares out long and
        // short runs without a lock.
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            if (options.cancelled && options.cancelled()) {
                // Moving the counter to the end stops the other workers at their next fetch; runs
                // already under way are still finished and stored.
                next = jobs.size();
                return;
            }
            // Each run builds its world on a thread of its own, so no game value leaks between runs.
            AutoplayResult r;
            AutoplayOptions played = play;
            played.bot = jobs[i].bot;
            try {
                r = runAutoplay(jobs[i].level, jobs[i].seed, played);
            } catch (...) {
                // Content that cannot be read fails every run alike: stop and report it once.
                std::lock_guard<std::mutex> hold(progressLock);
                // Keeps the first error only. It is carried out of the thread in this pointer
                // because an exception that leaves a thread's function ends the program.
                if (!error) error = std::current_exception();
                next = jobs.size();
                return;
            }
            // Needs no lock, since no other worker holds this index and the results are read only
            // after the joins.
            report.runs[i] = {jobs[i].bot, jobs[i].level, jobs[i].seed,
                              r.status,    r.score,       r.stars,
                              r.limitLeft, r.moves,       static_cast<int>(r.stuckMoves.size()),
                              r.line};
            std::lock_guard<std::mutex> hold(progressLock);
            ++done;
            // Called with the lock held, so calls come one at a time with a rising count. A slow
            // callback holds up the other workers as they finish their runs.
            if (options.progress) options.progress(done, static_cast<int>(jobs.size()));
        }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) pool.emplace_back(worker);
    for (std::thread& t : pool) t.join();
    // Comes after the joins, because destroying a thread that is still joinable would end the
    // program.
    if (error) std::rethrow_exception(error);

    Resources resources(options.assetsDir.empty() ? Resources::defaultRoot()
                                                  : std::filesystem::path(options.assetsDir));
    // The same replaced content the runs were given goes in here too, so the limits in the report
    // belong to the levels that were played.
    if (options.content)
        for (const auto& [path, content] : *options.content) resources.put(path, content);
    // Summaries come out bot by bot, with the levels in the order asked for. A pairing with no
    // runs still gets its entry, with zero counts.
    for (BotProfile bot : report.bots)
        for (int level : options.levels) {
            bool timed = false;
            int limit = 0;
            readLimit(resources, level, timed, limit);
            report.levels.push_back(SummarizeLevel(level, timed, limit, report.runs, bot));
        }
    report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return report;
}

// Builds a shell command that plays one run again with the same level, seed, bot and time limit.
// The hint bot adds no --bot option, and an empty assets folder adds no environment prefix.
std::string ReplayCommand(const SimRun& run, double maxSeconds, const std::string& assetsDir) {
    std::string command = fmt::format(
        "orvanta --headless --autoplay --level {} --seed {}{} --seconds {}", run.level, run.seed,
        run.bot == BotProfile::Hint ? std::string() : fmt::format(" --bot {}", botProfileName(run.bot)), maxSeconds);
    if (assetsDir.empty()) return command;
    // Quoted for a POSIX shell: a quote inside ends the quoting, is escaped and starts it again.
    std::string quoted = "'";
    // A folder called it's becomes 'it'\''s' once the closing quote is added below.
    for (char c : assetsDir) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return "ORVANTA_ASSETS_DIR=" + quoted + "' " + command;
}

std::string ReplayCommand(const SimRun& run, const SimReport& report) {
    return ReplayCommand(run, report.maxSeconds, report.assetsDir);
}

std::string FormatTable(const SimReport& report) {
    std::string out;
    // Several profiles: each level's rows side by side, one per profile.
    const bool byBot = report.bots.size() > 1;
    // Sorts pointers, so the report stays untouched and no summary is copied; they are valid only
    // as long as the report is.
    std::vector<const LevelSummary*> rows;
    for (const LevelSummary& s : report.levels) rows.push_back(&s);
    if (byBot)
        std::stable_sort(rows.begin(), rows.end(),
                         [](const LevelSummary* a, const LevelSummary* b) { return a->level < b->level; });
    out += byBot ? "| level | bot " : "| level ";
    out +=
        "| limit | win rate | attempts per win | score min / median / max | stars 0/1/2/3 | left when won "
        "(median) | left, best 5 % | not ended | moves ended stuck |\n";
    out += byBot ? "|---:|:---" : "|---:";
    out += "|---:|---:|---:|---:|:---:|---:|---:|---:|---:|\n";
    for (const LevelSummary* row : rows) {
        const LevelSummary& s = *row;
        std::string unit = s.timed ? "s" : "moves";
        std::string level = byBot ? fmt::format("{} | {}", s.level, botProfileName(s.bot)) : std::to_string(s.level);
        // Columns that need a win show a dash when there is none. The best 5 % column always has a
        // number, as it is worked out over losses too.
        out += fmt::format("| {} | {} {} | {} | {} | {} | {} | {} | {:.1f} | {} | {} |\n", level, s.limit, unit,
                           percent(s.winRate()), s.wins ? fmt::format("{:.2f}", s.attemptsPerWin()) : "–",
                           s.wins ? fmt::format("{} / {} / {}", s.scoreMin, s.scoreMedian, s.scoreMax) : "–",
                           starsText(s), s.wins ? fmt::format("{:.1f}", s.limitLeftMedian) : "–", s.limitLeftBest5,
                           s.unfinished.size(), s.stuckMoves);
    }
    std::vector<const SimRun*> unfinished;
    for (const LevelSummary& s : report.levels)
        for (const SimRun& r : s.unfinished) unfinished.push_back(&r);
    if (!unfinished.empty()) {
        out += "\nRuns that did not end:\n\n";
        for (const SimRun* r : unfinished) out += fmt::format("- `{}`: {}\n", ReplayCommand(*r, report), r->line);
    }
    std::vector<const SimRun*> stuck;
    // Goes through all runs, whatever their result, so a run that did not end can stand in both
    // lists.
    for (const SimRun& r : report.runs)
        if (r.stuckMoves) stuck.push_back(&r);
    if (!stuck.empty()) {
        out += "\nRuns with moves the no-progress check ended:\n\n";
        for (const SimRun* r : stuck)
            out += fmt::format("- `{}`: {} move{}\n", ReplayCommand(*r, report), r->stuckMoves,
                               r->stuckMoves == 1 ? "" : "s");
    }
    return out;
}

// Returns one line of text for each broken rule, and an empty list when the report keeps them all.
std::vector<std::string> BalanceRuleBreaches(const SimReport& report, const BalanceRule& rule) {
    std::vector<std::string> out;
    const auto percent = [](double rate) { return static_cast<int>(std::lround(rate * 100)); };
    for (const LevelSummary& s : report.levels) {
        // Only the hint bot is held to the rule; the other profiles may win as often as they like.
        if (s.bot != BotProfile::Hint) continue;
        const double rate = s.winRate();
        // The comparison uses the exact rate and the text a rounded one: with a minimum of 0.30, a
        // rate of 0.298 is reported although it prints as 30 %.
        if (s.runs == 0 || rate < rule.minWinRate || rate > rule.maxWinRate)
            out.push_back(fmt::format("level {}: won in {} % of {} runs ({} to {} % wanted)", s.level, percent(rate),
                                      s.runs, percent(rule.minWinRate), percent(rule.maxWinRate)));
        // Without a win the star rules say nothing, and 0 reached would equal 0 wins below.
        if (s.wins == 0) continue;
        for (int star = 1; star <= 3; ++star) {
            int reached = 0;
            // A win with more stars also reaches the lower ones, so the counts are added from this
            // star up. For counts 0, 2, 3, 5 the sums are 10, 8 and 5; the first equals the 10
            // wins, so one star is reported as reached by every win.
            for (int k = star; k <= 3; ++k) reached += s.starsCount[k];
            const char* stars = star == 1 ? "star" : "stars";
            if (reached == 0) out.push_back(fmt::format("level {}: no win reaches {} {}", s.level, star, stars));
            if (reached == s.wins)
                out.push_back(fmt::format("level {}: every win reaches {} {}", s.level, star, stars));
        }
    }
    return out;
}

// Holds the same summaries as the other formats and adds the result of each single run under its
// level and bot.
std::string FormatJson(const SimReport& report) {
    nlohmann::json root;
    root["threads"] = report.threads;
    root["seconds"] = report.wallSeconds;
    nlohmann::json levels = nlohmann::json::array();
    for (const LevelSummary& s : report.levels) {
        nlohmann::json l;
        l["level"] = s.level;
        l["bot"] = botProfileName(s.bot);
        l["limitType"] = s.timed ? "TIME" : "MOVES";
        l["limit"] = s.limit;
        l["runs"] = s.runs;
        l["wins"] = s.wins;
        l["losses"] = s.losses;
        l["winRate"] = s.winRate();
        // Null marks a level without a win, where a number of attempts per win has no meaning.
        l["attemptsPerWin"] = s.wins ? nlohmann::json(s.attemptsPerWin()) : nlohmann::json(nullptr);
        // A braced list of name and value pairs becomes a JSON object, while the plain numbers on
        // the next line become an array.
        l["score"] = {{"min", s.scoreMin}, {"median", s.scoreMedian}, {"max", s.scoreMax}};
        l["stars"] = {s.starsCount[0], s.starsCount[1], s.starsCount[2], s.starsCount[3]};
        l["leftWhenWonMedian"] = s.limitLeftMedian;
        l["leftBest5Percent"] = s.limitLeftBest5;
        l["stuckMoves"] = s.stuckMoves;
        nlohmann::json open = nlohmann::json::array();
        for (const SimRun& r : s.unfinished)
            open.push_back({{"seed", r.seed}, {"replay", ReplayCommand(r, report)}, {"why", r.line}});
        l["notEnded"] = open;
        nlohmann::json runs = nlohmann::json::array();
        for (const SimRun& r : report.runs)
            if (r.level == s.level && r.bot == s.bot)
                runs.push_back({{"seed", r.seed},
                                {"result", statusName(r.status)},
                                {"score", r.score},
                                {"stars", r.stars},
                                {"left", r.limitLeft},
                                {"moves", r.moves},
                                {"stuckMoves", r.stuckMoves}});
        l["runs_detail"] = runs;
        levels.push_back(l);
    }
    root["levels"] = levels;
    return root.dump(2) + "\n";
}

// The columns of the header and the values of the format string are matched by position only, so
// both have to change together. Without a win the attempts field stays empty, and its commas keep
// the later columns in place.
std::string FormatCsv(const SimReport& report) {
    std::string out =
        "level,limit_type,limit,runs,wins,losses,not_ended,win_rate,attempts_per_win,score_min,score_median,"
        "score_max,stars0,stars1,stars2,stars3,left_when_won_median,left_best_5_percent,stuck_moves,bot\n";
    for (const LevelSummary& s : report.levels)
        out += fmt::format("{},{},{},{},{},{},{},{:.4f},{},{},{},{},{},{},{},{},{:.1f},{:.2f},{},{}\n", s.level,
                           s.timed ? "TIME" : "MOVES", s.limit, s.runs, s.wins, s.losses, s.unfinished.size(),
                           s.winRate(), s.wins ? fmt::format("{:.3f}", s.attemptsPerWin()) : "", s.scoreMin,
                           s.scoreMedian, s.scoreMax, s.starsCount[0], s.starsCount[1], s.starsCount[2],
                           s.starsCount[3], s.limitLeftMedian, s.limitLeftBest5, s.stuckMoves, botProfileName(s.bot));
    return out;
}

std::string FormatChartSvg(const SimReport& report) {
    // Win rate (left axis, 0–100 %, solid) and moves or seconds left in the best 5 % of runs (right
    // axis, dashed), one point per level and one pair of lines per bot profile.
    const double width = 900, height = 360, left = 60, right = 60, top = 30, bottom = 50;
    const double plotW = width - left - right, plotH = height - top - bottom;
    const std::vector<BotProfile> bots = report.bots.empty() ? std::vector<BotProfile>{BotProfile::Hint} : report.bots;
    std::vector<int> levelNumbers;
    // Each level gets one place on the axis, in order of first appearance, however many bots
    // played it.
    for (const LevelSummary& s : report.levels)
        if (std::find(levelNumbers.begin(), levelNumbers.end(), s.level) == levelNumbers.end())
            levelNumbers.push_back(s.level);
    const std::size_t n = levelNumbers.size();
    double maxLeft = 1;
    for (const LevelSummary& s : report.levels) maxLeft = std::max(maxLeft, s.limitLeftBest5);
    // Rounds the right axis up to a multiple of 5, so 12.3 becomes 15. Starting from 1 makes it at
    // least 5, which keeps yLeft from dividing by zero.
    maxLeft = std::ceil(maxLeft / 5) * 5;
    // Spreads the levels from edge to edge: with 5 levels the second lies at 60 + 780 / 4 = 255. A
    // single level sits in the middle, which also avoids a division by zero.
    auto x = [&](std::size_t i) { return left + (n > 1 ? plotW * double(i) / double(n - 1) : plotW / 2); };
    // SVG counts y downwards, hence the 1 - r: a rate of 0.75 lies at 30 + 280 * 0.25 = 100.
    auto yRate = [&](double r) { return top + plotH * (1 - r); };
    auto yLeft = [&](double v) { return top + plotH * (1 - v / maxLeft); };
    static constexpr const char* kColours[] = {"#1f77b4", "#e6750f", "#2ca02c", "#9467bd"};

    std::string svg = fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" viewBox=\"0 0 {0} {1}\" "
        "font-family=\"sans-serif\" font-size=\"12\">\n<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n",
        width, height);
    if (bots.size() == 1) {
        svg +=
            "<text x=\"60\" y=\"18\" font-size=\"14\">Difficulty curve: win rate (solid, left) and left in the best "
            "5 % of runs (dashed, right)</text>\n";
    } else {
        svg += "<text x=\"60\" y=\"18\" font-size=\"14\">Win rate (solid, left), left in the best 5 % (dashed, right):";
        for (std::size_t b = 0; b < bots.size(); ++b)
            svg += fmt::format(" <tspan fill=\"{}\">{}</tspan>", kColours[b % 4], botProfileName(bots[b]));
        svg += "</text>\n";
    }
    for (int g = 0; g <= 4; ++g) {
        double y = top + plotH * g / 4.0;
        svg += fmt::format("<line x1=\"{}\" y1=\"{:.1f}\" x2=\"{}\" y2=\"{:.1f}\" stroke=\"#ddd\"/>\n", left, y,
                           left + plotW, y);
        svg +=
            fmt::format("<text x=\"{}\" y=\"{:.1f}\" text-anchor=\"end\">{} %</text>\n", left - 6, y + 4, 100 - g * 25);
        svg += fmt::format("<text x=\"{}\" y=\"{:.1f}\">{:.0f}</text>\n", left + plotW + 6, y + 4,
                           maxLeft * (4 - g) / 4.0);
    }
    // Beyond 60 levels only every fifth place is labelled, so that the numbers do not run into
    // each other.
    for (std::size_t i = 0; i < n; ++i)
        if (n <= 60 || i % 5 == 0)
            svg += fmt::format("<text x=\"{:.1f}\" y=\"{}\" text-anchor=\"middle\">{}</text>\n", x(i), top + plotH + 16,
                               levelNumbers[i]);
    for (std::size_t b = 0; b < bots.size(); ++b) {
        std::string rate, best;
        for (const LevelSummary& s : report.levels) {
            if (s.bot != bots[b]) continue;
            // Looks up the place by level number, so the lines of different bots meet at the same
            // x for the same level. The search always succeeds, as the list was built from these
            // summaries.
            const auto i = static_cast<std::size_t>(std::find(levelNumbers.begin(), levelNumbers.end(), s.level) -
                                                    levelNumbers.begin());
            rate += fmt::format("{:.1f},{:.1f} ", x(i), yRate(s.winRate()));
            best += fmt::format("{:.1f},{:.1f} ", x(i), yLeft(s.limitLeftBest5));
            // The red dot is added to the picture at once while the points are still being
            // gathered, so this bot's lines are drawn over it.
            if (!s.unfinished.empty())
                svg += fmt::format(
                    "<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"5\" fill=\"red\"><title>level {}, {} bot: {} runs "
                    "did not end</title></circle>\n",
                    x(i), yRate(s.winRate()), s.level, botProfileName(s.bot), s.unfinished.size());
        }
        svg += fmt::format("<polyline fill=\"none\" stroke=\"{}\" stroke-width=\"2\" points=\"{}\"/>\n",
                           kColours[b % 4], rate);
        svg += fmt::format(
            "<polyline fill=\"none\" stroke=\"{}\" stroke-width=\"1.5\" stroke-dasharray=\"5,3\" points=\"{}\"/>\n",
            kColours[b % 4], best);
    }
    svg += fmt::format("<text x=\"{}\" y=\"{}\" text-anchor=\"middle\">level</text>\n", left + plotW / 2, height - 10);
    svg += "</svg>\n";
    return svg;
}

// Returns false with the reason in `why` at the first unknown name; `bots` then still holds the
// names read before it.
bool ParseBotList(const std::string& text, std::vector<BotProfile>& bots, std::string& why) {
    bots.clear();
    // Stands for every profile only when it is the whole text; inside a list it is looked up like
    // any other name.
    if (text == "all") {
        bots = allBotProfiles();
        return true;
    }
    std::size_t pos = 0;
    while (true) {
        const std::size_t comma = text.find(',', pos);
        const std::string name = text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        const std::optional<BotProfile> bot = botProfileNamed(name);
        if (!bot) {
            why = fmt::format("\"{}\" is not a bot: hint, greedy, planner, or all", name);
            return false;
        }
        // A repeated name is dropped, so that a bot does not play the same runs twice.
        if (std::find(bots.begin(), bots.end(), *bot) == bots.end()) bots.push_back(*bot);
        if (comma == std::string::npos) return true;
        pos = comma + 1;
    }
}

// Reads parts such as 1,3-5 into 1, 3, 4, 5, in the order given and with repeats kept. On failure
// `levels` holds the parts read before the bad one.
bool ParseLevelList(const std::string& text, std::vector<int>& levels, std::string& why) {
    levels.clear();
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t comma = text.find(',', pos);
        std::string part = text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        int from = 0, to = 0;
        char dash = 0;
        int taken = 0;
        // An empty part is refused here, so neither an empty text nor a comma at the end passes.
        // %n stores how many characters were read and does not count in the result.
        if (std::sscanf(part.c_str(), "%d%n", &from, &taken) != 1) {
            why = fmt::format("\"{}\" is not a level number or a range like 3-7", part);
            return false;
        }
        to = from;
        if (static_cast<std::size_t>(taken) < part.size()) {
            int more = 0;
            // For 3-7 the first scan took 1 character and this one takes 2, which makes up all 3.
            // In 3-7x one is left over, so the part is refused.
            if (std::sscanf(part.c_str() + taken, "%c%d%n", &dash, &to, &more) != 2 || dash != '-' ||
                static_cast<std::size_t>(taken + more) != part.size()) {
                why = fmt::format("\"{}\" is not a level number or a range like 3-7", part);
                return false;
            }
        }
        // Also catches signed numbers that the scans let through, such as -2 or the end of 5--3.
        if (from < 1 || to < from) {
            why = fmt::format("\"{}\": levels are numbered from 1, and a range goes upwards", part);
            return false;
        }
        for (int l = from; l <= to; ++l) levels.push_back(l);
        if (comma == std::string::npos) break;
        pos = comma + 1;
    }
    return true;
}

}  // namespace orv
