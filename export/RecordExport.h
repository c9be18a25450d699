#pragma once
// The export's tables made straight from a record set, for a program without the record view
// (the companion): the same titles, rows and texts the view's lists show under the same date
// range.

#include "ExportTables.h"

#include <cstddef>
#include <cstdint>

struct RecordSet;

// The readings whose time lies in from .. to (seconds since 1970 UTC, both kept; -1 for no
// bound), numbered from 1 among themselves, and the recording's parameter rows. A session's
// gaps have no row. The record rows as values (ExportTables::readings): what a big export takes.
ExportTables RecordExportReadings(const RecordSet &records, std::int64_t from, std::int64_t to);
// The number of record rows those would have, counted without making them.
std::size_t RecordExportReadingCount(const RecordSet &records, std::int64_t from, std::int64_t to);
// The same with the record rows as the list's texts.
ExportTables RecordExportTables(const RecordSet &records, std::int64_t from, std::int64_t to);
