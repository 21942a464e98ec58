#pragma once

#include "model/WeddingJob.h"

#include <cstdint>

// Seeded, scanned wedding jobs for the benchmarks and for tests that need a whole day's job: COUNT
// photos, each with its input entry, 192 colour-block values, faces with every measurement, topics and
// technical evidence, a proposal per photo and the photographer's edits on a share of them. The same
// seed always gives the same job. make-bench-job writes them to files; built as sv_bench_jobs.
//
// `job` is the job round trip's baseline: one camera in one folder, frames 0.1-0.5 s
// apart broken by 5-65 s gaps, independent random blocks and fingerprints, fixed groups of four.
// `shoot` is a wedding day as the grouping sees it: sections of the day in folders that name
// their moment, three bodies (two of one model) each in its own camera folder, interleaved in time;
// bursts of 1 to 6 frames tenths of a second apart with near-identical blocks and fingerprints, taken
// from a few camera spots per section, with pauses between bursts and sections; a few undated and
// unreadable frames; the bursts as the groups; photos stored in the file manager's order of their paths.
// What the similarity grouping looks for comes in fixed shares of the bursts, drawn without touching the
// random sequence: every 8th burst from a spot shot before repeats that view exactly (a repeated view,
// and an equivalent frame when the same body shot it moments ago); every 5th burst of four or more
// frames is cut into two groups; every 3rd burst without faces is an exposure bracket, 12 levels
// brighter a frame, that no group holds (neighbour links); every 7th burst awaits review for its eyes
// (with faces) or its focus.

namespace BenchJobs {

// The job round trip's baseline of `count` photos.
WeddingJob job(int count, uint64_t seed = 1);

// A wedding day of `count` photos as the grouping sees it (make-bench-job --shoot).
WeddingJob shoot(int count, uint64_t seed = 1);

} // namespace BenchJobs
