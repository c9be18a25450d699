/*
 * Collects a download's callbacks in order of arrival, so that a test can compare them afterwards.
 * The vectors have no lock: read them only once the download has stopped calling.
 */
#pragma once
// A download observer for tests: keeps everything it is told and answers the stop question
// from a function.

#include "DownloadObserver.h"

#include <QString>
#include <functional>
#include <utility>
#include <vector>

class RecordingObserver : public DownloadObserver
{
public:
    std::vector<std::pair<int, int>> notices;
    std::vector<QString> texts;
    std::vector<QString> questions;
    std::vector<QString> warnings;
    // Declines the stop unless a test replaces it. It must stay callable, since AskStop invokes it
    // unchecked.
    std::function<bool()> answer = [] { return false; };

    void Notify(int code, int value) override { notices.emplace_back(code, value); }
    void ProgressTextChanged(const QString &text) override { texts.push_back(text); }
    bool AskStop(const QString &question) override
    {
        questions.push_back(question);
        return answer();
    }
    void Warn(const QString &message) override { warnings.push_back(message); }

    std::vector<int> Positions() const
    {
        // Keeps repeats and order, so a position reported twice appears twice.
        std::vector<int> positions;
        for (const auto &n : notices)
            if (n.first == DownloadNotify::kPosition)
                positions.push_back(n.second);
        return positions;
    }
};
