#pragma once

#include <ctime>

// A file's time as the file system reports it (`stat`'s st_mtim), in seconds since 2001-01-01 UTC: the
// unit of every date a job stores.
//
// Thread contract: pure, safe from any thread.
double secondsSinceReferenceDate(const timespec &time);
