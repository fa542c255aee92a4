// The script command "type PATH TEXT": the rest of the line after the one space after PATH, exactly.
#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/script/ScriptRunner.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "support/TestScene.h"

namespace {

struct Form {
    testing_support::TestScene t;
    engine::Node* canvas;
    engine::InputField* field;

    explicit Form(int limit = 0) {
        canvas = t.root()->CreateChild("UICanvas");
        engine::Node* n = canvas->CreateChild("email");
        n->SetSize({300, 50});
        n->AddComponent<engine::Image>();
        field = n->AddComponent<engine::InputField>();
        field->SetCharacterLimit(limit);
        t.Step();
    }
    engine::ScriptRunner::Status Run(const std::string& script, engine::ScriptRunner& runner) {
        runner.SetUIRoot([this](engine::Scene&) { return canvas; });
        runner.LoadText(script);
        engine::ScriptRunner::Status s;
        for (int i = 0;
             (s = runner.Tick(t.scene(), nullptr)) == engine::ScriptRunner::Status::Running && i < 100; ++i)
            t.Step();
        return s;
    }
};

TEST(ScriptType, KeepsTheRestOfTheLineExactlyAndReplacesTheText) {
    const std::pair<const char*, const char*> cases[] = {
        {"type email ana@tablora.com\n", "ana@tablora.com"},
        {"type email  two  spaces and trailing  \n", " two  spaces and trailing  "},
        {"type email 민수 & = + 100%\r\n", "민수 & = + 100%"},
        {"type email \n", ""},
        {"  type   email x\n", "x"},
    };
    for (const auto& [script, want] : cases) {
        Form f;
        f.field->SetText("old");
        engine::ScriptRunner runner;
        EXPECT_EQ(f.Run(script, runner), engine::ScriptRunner::Status::Passed) << runner.GetFailure();
        EXPECT_EQ(f.field->GetText(), want) << script;
        EXPECT_EQ(f.t.scene().GetFocused(), f.field) << "typing goes to a focused field";
    }
}

TEST(ScriptType, AsTypedTheFieldsLimitHolds) {
    Form f(5);
    engine::ScriptRunner runner;
    EXPECT_EQ(f.Run("type email 안녕하세요 반가워요\n", runner), engine::ScriptRunner::Status::Passed);
    EXPECT_EQ(f.field->GetText(), "안녕하세요");
}

TEST(ScriptType, RefusesWhatIsNoUsableField) {
    const std::pair<const char*, const char*> cases[] = {
        {"type nowhere x", "script line 1: no input field nowhere"},
        {"type", "script line 1: type PATH TEXT"},
    };
    for (const auto& [script, failure] : cases) {
        Form f;
        engine::ScriptRunner runner;
        EXPECT_EQ(f.Run(script, runner), engine::ScriptRunner::Status::Failed);
        EXPECT_EQ(runner.GetFailure(), failure);
    }
    Form f;
    f.field->SetInteractable(false);
    engine::ScriptRunner runner;
    EXPECT_EQ(f.Run("type email x", runner), engine::ScriptRunner::Status::Failed);
    EXPECT_EQ(runner.GetFailure(), "script line 1: email is not interactable");
}

} // namespace
