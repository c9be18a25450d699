#pragma once
// The download command after its arguments were taken: connects over cli, downloads the
// recording and saves it to path. pacing, when set, replaces the loop's waits between requests
// (tests skip them; the command keeps the instrument's pace). Returns the command's exit status;
// nothing is written unless the download completed.

#include "DownloadLoop.h"

#include <QString>

class CliLink;

int DownloadToFile(CliLink &cli, const QString &path, const DownloadLoop::PacingWait &pacing = {});
