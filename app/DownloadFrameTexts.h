#pragma once
// The main frame's texts of a record download and of saving it.

namespace DownloadFrameTexts {
inline constexpr char kPrompt[] = "Downloading, please wait..."; // string 624
inline constexpr char kSaveRecordTitle[] = "Save Record File";
inline constexpr char kUntitled[] = "Untitled";
inline constexpr char kCannotSave[] = "File:%s\nCan not be saved!";
} // namespace DownloadFrameTexts
