#pragma once
// The statistics popup, opened from the settings panel: the kept statistics of the table played (named in
// its title), a line chart of the net chips over the last 100 rounds, the keyboard keys (on a touch screen
// its taps instead), and the fairness records of the last rounds, each checked again as it is shown, and
// behind a button the decision drill's tally. (What the table shows is switched in the settings panel
// itself.) Registered with the popup registry (GetStats).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Node;
class Text;
} // namespace engine

class CUIStats : public engine::Component {
public:
    static constexpr size_t FAIRNESS_SHOWN = 2; // records listed, newest first

    void Open();
    void Close();
    void Show(bool visible);
    void OnClickClose();
    // The drill's tally, on a page of its own ("drillPage", opened by "drillbtn"); the back key closes
    // it first.
    void OnClickDrill();
    void CloseTop();

    // The texts it shows, for tests and tools.
    static std::string TitleText();
    static std::string SummaryText();
    // How the table is played from this device: its keys, or on a touch screen its taps.
    static std::string ControlsText(bool touchScreen);
    static std::string FairnessText(const std::vector<std::string>& records);
    // The drill's accuracy by kind of hand and its costliest mistakes (CDrillTally).
    static std::string DrillText();

    void Awake() override;
    void OnDestroy() override;

private:
    void Init();
    void Refresh();
    void DrawChart();

    bool mInit = false;
    engine::Handle<engine::Node> mChart;
    std::vector<engine::Handle<engine::Node>> mSegments;
};
