#pragma once
// The small plaque on the felt that names the table played ("Table: Six-deck shoe"); a tap opens the table
// screen (CUITables, which between rounds only opens and otherwise says why). Its node is "tableplaque"
// under the UI root, a button with the text "label".
#include <optional>
#include <string>

#include "BLACK_JACK/CTableRules.h"
#include "engine/core/Component.h"

class CTablePlaque : public engine::Component {
public:
    static std::string LabelFor(const std::string& tableName) { return "Table: " + tableName; }

    void Start() override;
    void Update() override;

private:
    std::optional<BLACK_JACK::CTableRules> mShown;
};
