/*
 * Splits one sweep into parts and joins their reports again. Each run has a place, counted from 0
 * over profiles, levels and seeds; one function deals the places out to the shards, and the merge
 * uses the same function to put every run back where it belongs. A part's report carries its raw
 * runs and a description of the whole sweep, and parts are joined only if the descriptions are
 * equal and no part is absent or given twice. The level rows are then worked out afresh from the
 * runs, because medians of parts cannot be combined.
 */
#include "tools/sim_shards.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include "board/loading_manager.h"
#include "bot/bot_profiles.h"
#include "platform/resources.h"

namespace orv {

namespace {

// Used for writing and for reading, so the names are part of the report format. A new status needs
// a row here: without one it is written as "unfinished" and comes back from a merge as that.
constexpr std::pair<AutoplayStatus, const char*> kStatusNames[] = {
    {AutoplayStatus::Won, "won"},
    {AutoplayStatus::Lost, "lost"},
    {AutoplayStatus::NoSuchLevel, "no such level"},
    {AutoplayStatus::Unfinished, "unfinished"},
    {AutoplayStatus::BrokenLevel, "broken level"},
};

const char* statusName(AutoplayStatus status) {
    for (const auto& [s, name] : kStatusNames)
        if (s == status) return name;
    return "unfinished";
}

bool statusFromName(const std::string& name, AutoplayStatus& status) {
    for (const auto& [s, n] : kStatusNames)
        if (name == n) {
            status = s;
            return true;
        }
    return false;
}

// FNV-1a over the levels' content as the game reads it, so that parts played from other level
// files than their peers' are not merged into one report.
std::string levelsDigest(const SimOptions& options) {
    Resources resources(options.assetsDir.empty() ? Resources::defaultRoot()
                                                  : std::filesystem::path(options.assetsDir));
    std::uint64_t hash = 1469598103934665603ull;
    auto add = [&hash](const std::string& text) {
        for (unsigned char c : text) {
            hash ^= c;
            hash *= 1099511628211ull;
        }
        // The byte 0xff does not occur in UTF-8 text, so it marks where one level ends: "ab" then
        // "c" hashes differently from "a" then "bc".
        hash ^= 0xff;
        hash *= 1099511628211ull;
    };
    for (int level : options.levels) {
        std::string path = LoadingManager::LevelResourcePath(level);
        try {
            // The parsed content is hashed, not the file's bytes. dump() writes keys sorted and
            // without spacing, so a file that was only reformatted keeps its digest.
            add(resources.exists(path) ? resources.loadJson(path).dump() : std::string("no such level"));
        } catch (const std::exception&) {
            // A fixed word stands in for a level that cannot be loaded, so the digest still gets
            // made and differs from that of a part which could load it.
            add("unreadable");
        }
    }
    return fmt::format("{:016x}", hash);
}

// The merge compares this object whole, so what must agree between parts belongs here and what may
// differ, such as the thread count, does not. The assets folder is compared as text: all parts
// need the same spelling of it. An empty profile list is written as the hint bot.
nlohmann::json sweepOf(const SimOptions& options) {
    std::vector<std::string> bots;
    for (BotProfile bot : options.bots.empty() ? std::vector<BotProfile>{BotProfile::Hint} : options.bots)
        bots.emplace_back(botProfileName(bot));
    return {{"bots", bots},
            {"levels", options.levels},
            {"firstSeed", options.firstSeed},
            {"seeds", options.seeds},
            {"maxSeconds", options.maxSeconds},
            {"assets", options.assetsDir},
            {"levelsDigest", levelsDigest(options)}};
}

// NOLINTNEXTLINE(bugprone-exception-escape): its members' moves do not throw
struct Part {
    std::string file;
    ShardSpec shard;
    nlohmann::json root;
};

// Being marked as not returning, it lets callers go on as if the tested condition held, with no
// return after the call.
[[noreturn]] void fail(const std::string& file, const std::string& what) {
    throw ShardError(fmt::format("{}: {}", file, what));
}

Part readPart(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) fail(file, "cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    Part part;
    part.file = file;
    try {
        part.root = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::exception& e) {
        fail(file, fmt::format("is not a whole JSON report (cut short?): {}", e.what()));
    }
    const char* notShard = "is not a shard's report (`orvanta-sim --shard K/N` writes one)";
    // The key is looked for first, since [] on a JSON object that can be changed would add a
    // missing one.
    if (!part.root.is_object() || !part.root.contains("shard") || !part.root["shard"].is_object()) fail(file, notShard);
    const nlohmann::json& shard = part.root["shard"];
    try {
        part.shard.index = shard.at("index").get<int>();
        part.shard.count = shard.at("count").get<int>();
        // at() throws when a key is absent. Once these three have passed, MergeShards can reach
        // them with [], which on a constant object requires the key to exist.
        if (!shard.at("sweep").is_object() || !shard.at("runs").is_array() || !part.root.at("levels").is_array())
            fail(file, notShard);
    } catch (const nlohmann::json::exception&) {
        fail(file, notShard);
    }
    // Keeps index - 1 within the merge's table of parts, which has count entries.
    if (part.shard.count < 1 || part.shard.index < 1 || part.shard.index > part.shard.count)
        fail(file,
             fmt::format("says it is shard {}/{}, which is no part of a split", part.shard.index, part.shard.count));
    return part;
}

// The first field in which two sweeps differ.
std::string firstDifference(const nlohmann::json& a, const nlohmann::json& b) {
    // Keys come in sorted order, so a different level list is reported as "levels" although
    // "levelsDigest" differs too. The second loop finds keys that only b has; an empty result
    // means the two are equal.
    for (const auto& [key, value] : a.items())
        if (!b.contains(key) || b[key] != value) return key;
    for (const auto& [key, value] : b.items())
        if (!a.contains(key)) return key;
    return "";
}

// The keys mirror those FormatShardJson writes, so a field is added in both places. A missing
// field or a wrong type throws a JSON exception and an unknown name an invalid_argument;
// MergeShards turns both into an error naming the file.
SimRun runFrom(const nlohmann::json& node) {
    SimRun r;
    std::optional<BotProfile> bot = botProfileNamed(node.at("bot").get<std::string>());
    if (!bot) throw std::invalid_argument("unknown bot " + node.at("bot").dump());
    r.bot = *bot;
    r.level = node.at("level").get<int>();
    r.seed = node.at("seed").get<unsigned>();
    if (!statusFromName(node.at("result").get<std::string>(), r.status))
        throw std::invalid_argument("unknown result " + node.at("result").dump());
    r.score = node.at("score").get<int>();
    r.stars = node.at("stars").get<int>();
    r.limitLeft = node.at("left").get<int>();
    r.moves = node.at("moves").get<int>();
    r.stuckMoves = node.at("stuckMoves").get<int>();
    r.line = node.at("line").get<std::string>();
    return r;
}

}  // namespace

bool ParseShard(const std::string& text, ShardSpec& shard, std::string& why) {
    int index = 0, count = 0, taken = 0;
    // %n stores how many characters were read and does not count as a conversion, so "3/8" gives 2
    // with taken = 3. Comparing that with the length refuses "3/8x". %d also accepts leading
    // spaces and a plus sign, which are ruled out by the search; a negative number gets through to
    // the range tests below.
    if (std::sscanf(text.c_str(), "%d/%d%n", &index, &count, &taken) != 2 ||
        static_cast<std::size_t>(taken) != text.size() || text.find_first_of(" +") != std::string::npos) {
        why = fmt::format("\"{}\" is not a part like 3/8 (the third of eight)", text);
        return false;
    }
    if (count < 1) {
        why = fmt::format("\"{}\": a sweep is split in 1 part or more", text);
        return false;
    }
    if (index < 1 || index > count) {
        why = fmt::format("\"{}\": there is no part {} of {} (they are numbered 1 to {})", text, index, count, count);
        return false;
    }
    // Assigned only after every test, so a refused text leaves the caller's value alone.
    shard = {index, count};
    return true;
}

// Deals the places out in turn: shard 2/3 plays 1, 4, 7 and so on. Each place belongs to exactly
// one shard, and the shards' sizes differ by one run at most. The count must be 1 or more, which
// ParseShard and readPart both enforce.
bool ShardPlaysRun(const ShardSpec& shard, std::size_t run) {
    return run % static_cast<std::size_t>(shard.count) == static_cast<std::size_t>(shard.index - 1);
}

// The options must be those the report was played with, because the sweep is described from them
// and the level files are read again for the digest.
std::string FormatShardJson(const SimReport& report, const SimOptions& options, const ShardSpec& shard) {
    // Starts from the ordinary JSON report, so a part keeps its "levels", "threads" and "seconds",
    // which the merge reads back.
    nlohmann::json root = nlohmann::json::parse(FormatJson(report));
    nlohmann::json runs = nlohmann::json::array();
    for (const SimRun& r : report.runs)
        runs.push_back({{"bot", botProfileName(r.bot)},
                        {"level", r.level},
                        {"seed", r.seed},
                        {"result", statusName(r.status)},
                        {"score", r.score},
                        {"stars", r.stars},
                        {"left", r.limitLeft},
                        {"moves", r.moves},
                        {"stuckMoves", r.stuckMoves},
                        {"line", r.line}});
    root["shard"] = {{"index", shard.index}, {"count", shard.count}, {"sweep", sweepOf(options)}, {"runs", runs}};
    return root.dump(2) + "\n";
}

SimReport MergeShards(const std::vector<std::string>& files) {
    if (files.empty()) throw ShardError("no shard's report to merge");
    std::vector<Part> parts;
    for (const std::string& file : files) parts.push_back(readPart(file));

    // From here on references and pointers into parts are held, so all files are read first: a
    // growing vector would move its elements.
    const Part& first = parts.front();
    const nlohmann::json& sweep = first.root["shard"]["sweep"];
    std::vector<const Part*> byIndex(static_cast<std::size_t>(first.shard.count), nullptr);
    for (const Part& part : parts) {
        // Comes before the lookup by index: the table is sized by the first part's count, and
        // another split's index could lie beyond it.
        if (part.shard.count != first.shard.count)
            fail(part.file,
                 fmt::format("is shard {}/{}, but {} is shard {}/{}: parts of different splits", part.shard.index,
                             part.shard.count, first.file, first.shard.index, first.shard.count));
        const nlohmann::json& other = part.root["shard"]["sweep"];
        if (other != sweep)
            fail(part.file, fmt::format("is a part of another sweep than {} (its \"{}\" differs)", first.file,
                                        firstDifference(sweep, other)));
        // A reference to the table's entry, so the assignment below fills the table itself.
        const Part*& slot = byIndex[static_cast<std::size_t>(part.shard.index - 1)];
        if (slot)
            fail(part.file,
                 fmt::format("is shard {}/{} again (so is {})", part.shard.index, part.shard.count, slot->file));
        slot = &part;
    }
    std::vector<std::string> missing;
    for (std::size_t i = 0; i < byIndex.size(); ++i)
        if (!byIndex[i]) missing.push_back(fmt::format("{}/{}", i + 1, byIndex.size()));
    if (!missing.empty())
        throw ShardError(fmt::format("{} {} {} missing: the reports given ({}) are not every part of the sweep",
                                     missing.size() == 1 ? "shard" : "shards", fmt::join(missing, ", "),
                                     missing.size() == 1 ? "is" : "are", fmt::join(files, ", ")));

    SimReport report;
    std::vector<int> levels;
    int seeds = 0;
    unsigned firstSeed = 0;
    try {
        for (const std::string& name : sweep.at("bots").get<std::vector<std::string>>()) {
            std::optional<BotProfile> bot = botProfileNamed(name);
            if (!bot) fail(first.file, fmt::format("names an unknown bot \"{}\"", name));
            report.bots.push_back(*bot);
        }
        levels = sweep.at("levels").get<std::vector<int>>();
        seeds = sweep.at("seeds").get<int>();
        firstSeed = sweep.at("firstSeed").get<unsigned>();
        report.assetsDir = sweep.at("assets").get<std::string>();
        report.maxSeconds = sweep.at("maxSeconds").get<double>();
    } catch (const nlohmann::json::exception&) {
        fail(first.file, "names no whole sweep (levels, seeds, first seed, assets)");
    }
    // A negative seed count is held at 0 rather than turned into a huge size. With no seeds the
    // total is 0, and the loop that divides by them is not entered.
    const std::size_t perBot = levels.size() * static_cast<std::size_t>(std::max(seeds, 0));
    const std::size_t total = report.bots.size() * perBot;
    report.runs.resize(total);
    std::map<int, std::pair<bool, int>> limits;  // level → timed, limit
    for (const Part* part : byIndex) {
        const nlohmann::json& runs = part->root["shard"]["runs"];
        std::size_t next = 0;
        try {
            for (std::size_t place = 0; place < total; ++place) {
                // The place walks over the whole sweep while next walks over this file's runs, so
                // the runs must stand in the file in the order of their places.
                if (!ShardPlaysRun(part->shard, place)) continue;
                if (next >= runs.size())
                    fail(part->file, fmt::format("lacks runs of shard {}/{}", part->shard.index, part->shard.count));
                SimRun r = runFrom(runs[next++]);
                // With 4 seeds, 3 levels and 2 bots, perBot is 12. Place 17 is then bot 17 / 12 =
                // 1, level 17 % 12 / 4 = 1 and seed firstSeed + 17 % 4 = firstSeed + 1.
                BotProfile bot = report.bots[place / perBot];
                int level = levels[place % perBot / static_cast<std::size_t>(seeds)];
                unsigned seed = firstSeed + static_cast<unsigned>(place % static_cast<std::size_t>(seeds));
                // The place alone decides which run is expected; what the file says must match it,
                // or a shuffled or edited report would fill the wrong rows.
                if (r.bot != bot || r.level != level || r.seed != seed)
                    fail(
                        part->file,
                        fmt::format("holds level {} seed {} where shard {}/{} plays level {} seed {} ({} bot)", r.level,
                                    r.seed, part->shard.index, part->shard.count, level, seed, botProfileName(bot)));
                report.runs[place] = r;
            }
            // Runs left over would otherwise be dropped without a word.
            if (next != runs.size())
                fail(part->file,
                     fmt::format("holds more runs than shard {}/{} plays", part->shard.index, part->shard.count));
            // emplace keeps the entry already there, so a level's limit comes from the
            // lowest-numbered part that lists it.
            for (const nlohmann::json& l : part->root["levels"])
                limits.emplace(l.at("level").get<int>(), std::make_pair(l.at("limitType").get<std::string>() == "TIME",
                                                                        l.at("limit").get<int>()));
            // Totals over the parts, not a measure of time passed: the parts may have been played
            // side by side.
            report.threads += part->root.at("threads").get<int>();
            report.wallSeconds += part->root.at("seconds").get<double>();
        } catch (const nlohmann::json::exception& e) {
            fail(part->file, fmt::format("has a malformed run or level: {}", e.what()));
        } catch (const std::invalid_argument& e) {
            fail(part->file, fmt::format("has a malformed run: {}", e.what()));
        }
    }
    for (BotProfile bot : report.bots)
        for (int level : levels) {
            // A level that no part lists counts as untimed with a limit of 0. The rows come out
            // profile by profile and level by level, the order SimReport promises.
            auto [timed, limit] = limits.count(level) ? limits[level] : std::make_pair(false, 0);
            report.levels.push_back(SummarizeLevel(level, timed, limit, report.runs, bot));
        }
    return report;
}

}  // namespace orv
