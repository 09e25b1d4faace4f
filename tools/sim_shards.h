// A sweep of the balance simulator split over many processes or machines: `orvanta-sim --shard K/N`
// plays the K-th of N disjoint parts of it and writes a shard's report, and `--merge` joins the
// reports of all N parts into the report a single run of the whole sweep gives.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/balance_sim.h"

namespace orv {

// Part `index` (1 … count) of a sweep split in `count`.
struct ShardSpec {
    int index = 1;
    int count = 1;
};

// "K/N" with 1 ≤ K ≤ N; false with `why` otherwise.
[[nodiscard]] bool ParseShard(const std::string& text, ShardSpec& shard, std::string& why);

// Run `run` of the sweep (level by level, seed by seed, from 0) belongs to part run % N + 1: every
// part plays its share of every level, so the parts take about as long as each other.
[[nodiscard]] bool ShardPlaysRun(const ShardSpec& shard, std::size_t run);

// The report of one part: the JSON report of its runs, with a "shard" block that names the part,
// the sweep it belongs to (what was played, and a digest of the levels' content) and every run.
[[nodiscard]] std::string FormatShardJson(const SimReport& report, const SimOptions& options, const ShardSpec& shard);

// A shard's report that cannot be merged: the message names the file.
struct ShardError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Joins the reports of the N parts of one sweep (each exactly once, in any order) into the report
// of the whole sweep: its runs in the single run's order and its levels summed up alike. Threads
// and seconds are the parts' added up. Throws ShardError on a file that is not a shard's report, a
// part of another sweep or split, a part given twice, or a part missing.
[[nodiscard]] SimReport MergeShards(const std::vector<std::string>& files);

}  // namespace orv
