// The engine-drawn dialogs: the review prompt stand-in and the native one-line text field.
#include <gtest/gtest.h>

#include <vector>

#include "engine/device.hpp"
#include "engine/reviewprompt.hpp"
#include "engine/runtime.hpp"
#include "engine/textfield.hpp"

using engine::runtime;
namespace rp = engine::reviewprompt;

namespace {
struct Dialogs : ::testing::Test {
    void SetUp() override { runtime().reset(); }
    void TearDown() override {
        engine::device::setUrlOpener(nullptr);
        runtime().reset();
    }
};

engine::KeyEvent down(const char* name) {
    engine::KeyEvent e;
    e.keyName = name;
    return e;
}
}  // namespace

TEST_F(Dialogs, ReviewPromptOpensStoreOnlyWhenRated) {
    std::vector<std::string> opened;
    engine::device::setUrlOpener([&](const std::string& u) { opened.push_back(u); });
    std::vector<rp::Outcome> outcomes;
    const std::size_t before = runtime().stage().numChildren();
    ASSERT_TRUE(rp::show("https://store.example/app", [&](rp::Outcome o) { outcomes.push_back(o); }));
    EXPECT_FALSE(rp::show("https://store.example/app"));  // one at a time
    EXPECT_TRUE(rp::isShowing());
    EXPECT_EQ(runtime().stage().numChildren(), before + 1);
    runtime().input().tap(270 - 90, 480 + 50);  // "Not now"
    EXPECT_FALSE(rp::isShowing());
    EXPECT_EQ(runtime().stage().numChildren(), before);
    EXPECT_TRUE(opened.empty());

    ASSERT_TRUE(rp::show("https://store.example/app", [&](rp::Outcome o) { outcomes.push_back(o); }));
    runtime().input().tap(100, 100);  // outside the panel: swallowed, the prompt stays
    EXPECT_TRUE(rp::isShowing());
    runtime().input().tap(270 + 90, 480 + 50);  // "Rate"
    EXPECT_EQ(outcomes, (std::vector<rp::Outcome>{rp::Outcome::NotNow, rp::Outcome::Rated}));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://store.example/app"}));
    rp::choose(rp::Outcome::Rated);  // nothing showing: nothing happens
    EXPECT_EQ(outcomes.size(), 2u);
}

TEST_F(Dialogs, TextFieldEditsByCharactersWithinItsLimit) {
    auto field = engine::TextField::create(&runtime().stage(), 270, 300, 400, 32);
    std::vector<engine::TextFieldEvent> events;
    field->setListener([&](const engine::TextFieldEvent& e) { events.push_back(e); });
    field->setMaxLength(8);
    field->setText("Zoë town centre");
    EXPECT_EQ(field->text(), "Zoë town");  // cut by characters, not bytes
    field->selectAll();

    runtime().input().tap(270, 300);  // a touch on the field gives it the focus
    ASSERT_TRUE(field->isFocused());
    EXPECT_EQ(engine::textinput::focused(), field.get());
    engine::textinput::deliver("Ü");  // replaces the selected text
    EXPECT_EQ(field->text(), "Ü");
    engine::textinput::deliver("ber\x01");  // control characters are dropped
    EXPECT_EQ(field->text(), "Über");
    field->key(down("left"));
    field->key(down("left"));
    field->key(down("backspace"));  // removes the "b", a whole character
    EXPECT_EQ(field->text(), "Üer");
    field->insert("-12345678");  // only as much as fits
    EXPECT_EQ(field->text(), "Ü-1234er");

    // Keys reach the focused field through the runtime's key events; enter submits, escape ends.
    runtime().input().key("end");
    runtime().input().key("backspace");
    EXPECT_EQ(field->text(), "Ü-1234e");
    runtime().input().key("enter");
    runtime().input().key("escape");
    EXPECT_FALSE(field->isFocused());
    engine::textinput::deliver("x");  // no focused field: goes nowhere
    runtime().input().key("backspace");
    EXPECT_EQ(field->text(), "Ü-1234e");

    using P = engine::TextFieldEvent::Phase;
    std::vector<P> phases;
    for (const auto& e : events) phases.push_back(e.phase);
    EXPECT_EQ(phases.front(), P::Began);
    EXPECT_EQ(phases.back(), P::Ended);
    ASSERT_GE(phases.size(), 3u);
    EXPECT_EQ(phases[phases.size() - 2], P::Submitted);
    EXPECT_EQ(events[phases.size() - 2].text, "Ü-1234e");

    // A placeholder shows only while the field is empty; removing the field gives up the focus.
    field->setText("");
    field->setPlaceholder("enter the city name");
    field->focus();
    field->removeSelf();
    EXPECT_EQ(engine::textinput::focused(), nullptr);
}
