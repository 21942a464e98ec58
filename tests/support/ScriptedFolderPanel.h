#pragma once

#include "shell/FolderPanel.h"

#include <QList>

#include <optional>

// A folder panel that answers from a script: each `choose` records its request (folders or files) and
// returns the next scripted answer (none = cancelled), or none once the script is used up.
class ScriptedFolderPanel : public FolderPanel {
public:
    explicit ScriptedFolderPanel(QList<std::optional<Choice>> answers = {})
        : answers(std::move(answers))
    {
    }

    std::optional<Choice> choose(QWidget *, const Request &request) override
    {
        requests.append(request);
        return answers.isEmpty() ? std::nullopt : answers.takeFirst();
    }

    QList<std::optional<Choice>> answers;
    QList<Request> requests;
};
