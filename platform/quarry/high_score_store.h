#pragma once
// High-score tables by name in "highscores.ini" beside the settings: one section per table, keys
// Name0.. (quoted text) and Score0.. (decimal). Written atomically; a table that fails validation
// reads as absent, and a damaged file is renamed aside before anything overwrites it.

#include "quarry/high_score_table.h"
#include "tessel/kv_string.h"

#include <string>

namespace quarry {

class HighScoreStore {
public:
    // The file beside the settings.
    static KvString DefaultPath();

    explicit HighScoreStore(KvString path = DefaultPath()) : m_path(std::move(path)) {}

    const KvString& Path() const { return m_path; }

    // Fills n rows; an absent or invalid table gives n rows of "" and 0 and answers false.
    bool Load(const char* table, HighscoreRow* rows, int n) const;
    // Stores n rows, names cleaned. False (old file whole) when it cannot be written.
    bool Save(const char* table, const HighscoreRow* rows, int n) const;
    // Removes the table.
    bool Clear(const char* table) const;

private:
    bool Rewrite(const char* table, const std::string* section, int rowsAllowed) const;

    KvString m_path;
};

} // namespace quarry
