#pragma once
// The text form of a cable trace, one event a line (docs/cable-traces.md):
//
//   orvelin-cable-trace 1
//   # program: orvelin-cli 1.0.0
//   # platform: Debian GNU/Linux 12 (bookworm), linux 6.1.0, x86_64
//   # bridge: ch9326
//   # started: 2025-06-01T10:00:00.000Z
//   # holds: ...
//   1520 open vid=1A86 pid=E010 handle=0 us=310
//   1795 write handle=0 ok=1 us=270 bytes=A500A5
//   3904 read handle=0 size=100 expect=11 ok=1 us=2100 bytes=5A005A4E3530340000000D
//   ...
//   99812 end reason=stopped
//
// The first field is the time the call returned, microseconds on a steady clock since the
// trace began, never decreasing; "us" is how long the call took. Byte runs are upper-case hex
// without separators and always the last field; a notice's path is the rest of its line.
//
// A trace comes from someone else: every line, field and byte run is bounded, and a refusal
// names the line.

#include "TraceEvent.h"

#include <QByteArray>
#include <QString>

namespace TraceFormat {

inline constexpr char kMagic[] = "orvelin-cable-trace";
inline constexpr int kVersion = 1;
// Bounds of what a reader takes.
inline constexpr int kMaxLineBytes = 1024;
inline constexpr int kMaxByteRun = 256;
inline constexpr std::int64_t kMaxEvents = 2'000'000;
inline constexpr std::int64_t kMaxTimeUs = 1'000'000'000'000'000; // about 31 years
inline constexpr int kMaxHeaderLines = 64;

// The magic line, without its line end.
QByteArray MagicLine();
// A header line "# key: value" (line breaks in value become blanks), with its line end.
QByteArray HeaderLine(const QString &key, const QString &value);
// One event as a line, with its line end.
QByteArray FormatEvent(const TraceEvent &event);

// One event line (without its line end) into event; false with a reason (without the line
// number) when it is not one.
bool ParseEvent(const QByteArray &line, TraceEvent &event, QString *error);

// The name of a kind as the format writes it ("open", "hid-read", ...).
const char *KindName(TraceKind kind);

} // namespace TraceFormat
