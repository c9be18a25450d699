#pragma once
// The fuzz targets: each feeds one way bytes come into the program from outside through the
// program's own code and checks what the results promise. The same functions run under
// libFuzzer (FuzzMain.cpp, build option ORV_FUZZ) and in the replay test of every build, which
// runs them over fuzz/corpus/<name>/ and fuzz/regressions/<name>/.

#include <cstdint>
#include <span>

using FuzzInputBytes = std::span<const std::uint8_t>;

// A record file as the record view opens it: read, decode, repair, the texts and statistics
// of its readings, and the view's date narrowing. The first 16 bytes are the view's date
// controls, the rest the file.
void FuzzRecordFile(FuzzInputBytes data);
// Every exchange with the instrument over a bridge whose replies come from the input.
void FuzzInstrumentLink(FuzzInputBytes data);
// The CH9326 backend's reads and writes over a HID device whose input reports come from the
// input.
void FuzzCh9326(FuzzInputBytes data);
// The simulator's state file, the instrument it restores, and its option text.
void FuzzSimState(FuzzInputBytes data);
// The companion's set-params and date arguments (NUL-separated).
void FuzzCliArgs(FuzzInputBytes data);
// The .xls writer over tables of random texts, read back with libfreexl.
void FuzzXlsExport(FuzzInputBytes data);

struct FuzzTarget {
    const char *name; // the folder of its inputs under fuzz/corpus and fuzz/regressions
    void (*run)(FuzzInputBytes data);
};

inline constexpr FuzzTarget kFuzzTargets[] = {
    {"record_file", FuzzRecordFile}, {"instrument_link", FuzzInstrumentLink},
    {"ch9326", FuzzCh9326},          {"sim_state", FuzzSimState},
    {"cli_args", FuzzCliArgs},       {"xls_export", FuzzXlsExport},
};
