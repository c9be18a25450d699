#pragma once
// Watches the writing rule's steps through its seam (SafeFileWriter's test hook): which system
// calls a writer made, in order, so a test can see that the file was synced before it replaced
// the target and that the folder was synced after. One at a time, while it lives.

#include "SafeFileWriter.h"

#include <mutex>
#include <vector>

class WriteSteps
{
public:
    WriteSteps()
    {
        Clear();
        SafeFileWriter::SetFaultHookForTesting(&Record);
    }
    ~WriteSteps() { SafeFileWriter::SetFaultHookForTesting(nullptr); }
    WriteSteps(const WriteSteps &) = delete;
    WriteSteps &operator=(const WriteSteps &) = delete;

    void Clear()
    {
        const std::lock_guard<std::mutex> lock(Mutex());
        Steps().clear();
    }

    std::vector<FileWriteStep> Taken() const
    {
        const std::lock_guard<std::mutex> lock(Mutex());
        return Steps();
    }

    // Files written whole by the rule: a temporary made, then written, synced, closed, renamed
    // over the target and its folder synced, in that order, nothing written after the sync.
    int SyncedFiles() const
    {
        int files = 0;
        const std::vector<FileWriteStep> steps = Taken();
        static constexpr FileWriteStep kAfterWrites[] = {FileWriteStep::Sync, FileWriteStep::Close,
                                                         FileWriteStep::Rename, FileWriteStep::SyncFolder};
        for (std::size_t i = 0; i < steps.size(); ++i) {
            if (steps[i] != FileWriteStep::CreateTemp)
                continue;
            std::size_t j = i + 1;
            while (j < steps.size() && steps[j] == FileWriteStep::Write)
                ++j;
            bool whole = true;
            for (const FileWriteStep step : kAfterWrites)
                whole = whole && j < steps.size() && steps[j++] == step;
            files += whole;
        }
        return files;
    }

    // Temporaries made: every file a writer began.
    int FilesBegun() const
    {
        int files = 0;
        for (const FileWriteStep step : Taken())
            files += step == FileWriteStep::CreateTemp;
        return files;
    }

private:
    static std::mutex &Mutex()
    {
        static std::mutex mutex;
        return mutex;
    }
    static std::vector<FileWriteStep> &Steps()
    {
        static std::vector<FileWriteStep> steps;
        return steps;
    }
    static int Record(FileWriteStep step)
    {
        const std::lock_guard<std::mutex> lock(Mutex());
        Steps().push_back(step);
        return 0;
    }
};
