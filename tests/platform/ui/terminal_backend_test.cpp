/*
 * Tests the terminal backend by feeding it lines from an istringstream and reading what it prints
 * from an ostringstream, so no real terminal takes part. Yes/No boxes are checked answer by answer
 * in a parameterized suite, including the empty line and end of input, which both fall back to the
 * box's default button. Windows built from a WindowSpec are shown and then driven by calling
 * dispatchNextEvent until one of their handlers records what happened. Posted events are checked
 * to run before the next input line. The scripted backend is checked as well: it records every
 * dialog and answers questions only from its queue.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "platform/ui/scripted_backend.h"
#include "platform/ui/terminal_backend.h"

using namespace platform::ui;

namespace {
// The question every answer case uses. defaultButton is OR-ed into the style, so 0 leaves Yes as
// the default and kDefaultButton2 makes No the default. The "\r\n" in the text is printed as two
// separate lines, as the printing test expects.
MessageBoxRequest yesNo(int defaultButton) {
  MessageBoxRequest r = MessageBoxRequest::fromStyle("Pitanje\r\nred dva", "NASLOV",
                                                     kButtonsYesNo | kIconQuestion | defaultButton | kForeground);
  return r;
}
}  // namespace

// One operator line and the answer the backend must return for it; name becomes the generated
// test's name through the lambda passed to INSTANTIATE_TEST_SUITE_P.
struct AnswerCase {
  const char* name;
  const char* input;
  int defaultButton;
  int answer;
};

class TerminalAnswers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(TerminalAnswers, ReadsTheAnswerFromALine) {
  const auto& c = GetParam();
  // Each case gets fresh streams, so input left unread by one case never reaches another.
  std::istringstream in(c.input);
  std::ostringstream out;
  TerminalBackend t(in, out);
  EXPECT_EQ(t.messageBox(yesNo(c.defaultButton)), c.answer);
}

// An empty line and end of input both give the default: with kDefaultButton2 both give No.
// "unknownAsksAgain" shows "maybe" being passed over and the following "da" read as Yes.
// Surrounding spaces (" d ") and a trailing "\r" are ignored.
INSTANTIATE_TEST_SUITE_P(
    Lines, TerminalAnswers,
    ::testing::Values(AnswerCase{"y", "y\n", kDefaultButton2, kAnswerYes},
                      AnswerCase{"Yes", "Yes\n", kDefaultButton2, kAnswerYes},
                      AnswerCase{"d", " d \n", kDefaultButton2, kAnswerYes},
                      AnswerCase{"DA", "DA\n", kDefaultButton2, kAnswerYes},
                      AnswerCase{"n", "n\n", 0, kAnswerNo},
                      AnswerCase{"no", "no\n", 0, kAnswerNo},
                      AnswerCase{"ne", "ne\n", 0, kAnswerNo},
                      AnswerCase{"emptyTakesNoDefault", "\n", kDefaultButton2, kAnswerNo},
                      AnswerCase{"emptyTakesYesDefault", "\n", 0, kAnswerYes},
                      AnswerCase{"endOfInputTakesDefault", "", kDefaultButton2, kAnswerNo},
                      AnswerCase{"unknownAsksAgain", "maybe\nda\n", kDefaultButton2, kAnswerYes},
                      AnswerCase{"crlfLine", "n\r\n", 0, kAnswerNo}),
    [](const auto& info) { return std::string(info.param.name); });

// With No as the default the prompt reads "[Da/NE] ", with NE in capitals, and it ends without a
// newline, so the operator types on the same line.
TEST(TerminalBackend, PrintsTitleAndTextLineByLine) {
  std::istringstream in("\n");
  std::ostringstream out;
  TerminalBackend t(in, out);
  t.messageBox(yesNo(kDefaultButton2));
  EXPECT_EQ(out.str(), "=== NASLOV === [pitanje]\nPitanje\nred dva\n[Da/NE] ");
}

// Regression: a failure message on the terminal looked like any other box,
// and an answer not understood only brought the same prompt back.
TEST(TerminalBackend, MarksTheIconInTheTitleLineAndRepeatsTheAnswersUnderstood) {
  struct Case {
    int icon;
    const char* line;
  };
  // Each icon style adds a bracketed tag after the title, and a style with no icon (0) prints the
  // bare title line. rfind(line, 0) == 0 checks that the output begins with that line.
  for (Case c : {Case{kIconStop, "=== GRESKA === [stop]\n"}, Case{kIconExclamation, "=== GRESKA === [upozorenje]\n"},
                 Case{kIconInformation, "=== GRESKA === [informacija]\n"}, Case{0, "=== GRESKA ===\n"}}) {
    std::istringstream in("\n");
    std::ostringstream out;
    TerminalBackend(in, out).messageBox(MessageBoxRequest::fromStyle("t", "GRESKA", c.icon));
    EXPECT_EQ(out.str().rfind(c.line, 0), 0u) << out.str();
  }
  // "mozda" is not understood, so before reading "n" the backend prints the accepted answers,
  // including what an empty line means, and then repeats the prompt.
  std::istringstream in("mozda\nn\n");
  std::ostringstream out;
  EXPECT_EQ(TerminalBackend(in, out).messageBox(yesNo(kDefaultButton2)), kAnswerNo);
  EXPECT_NE(out.str().find("[Da/NE] Odgovor: d, da, y ili yes za DA; n, ne ili no za NE; prazan red za NE.\n[Da/NE] "),
            std::string::npos)
      << out.str();
}

// The queue holds one Yes. The OK box takes nothing from it, the first Yes/No box takes the Yes,
// and the second finds the queue empty and gets its default, No. The alert is recorded as well,
// which makes four records.
TEST(ScriptedBackend, RecordsDialogsAndAnswersOnlyQuestionsFromTheQueue) {
  ScopedScriptedDialogs script;
  script->queueAnswer(kAnswerYes);
  EXPECT_EQ(messageBox("info", "T1"), kAnswerOk);  // an OK box takes no answer
  EXPECT_EQ(messageBox("q", "T2", kButtonsYesNo | kDefaultButton2), kAnswerYes);
  EXPECT_EQ(messageBox("q", "T3", kButtonsYesNo | kDefaultButton2), kAnswerNo);  // queue empty: default
  dialogs().alert("pazi");
  ASSERT_EQ(script->records().size(), 4u);
  EXPECT_EQ(script->records()[0].title, "T1");
  EXPECT_EQ(script->records()[1].answer, kAnswerYes);
  EXPECT_EQ(script->records()[2].request.defaultButton, kDefaultButton2);
  EXPECT_EQ(script->records()[3].kind, "alert");
}

// A window of two buttons waiting in an event loop: what each line of
// input turns into. "none" is what a window without close request does.
struct ChoiceCase {
  const char* name;
  const char* input;
  // Whether the window gets an onClose handler; without one, end of input activates the "Da"
  // button, as the case below expects.
  bool closeHandler;
  std::string happened;
};

class TerminalChoices : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(TerminalChoices, LinesBecomeTheOperatorsEvents) {
  const auto& c = GetParam();
  std::istringstream in(c.input);
  std::ostringstream out;
  TerminalBackend t(in, out);
  WindowSpec layout;
  layout.title = "IZBOR";
  layout.visible = false;
  ElementSpec text;
  text.caption = "Tekst";
  ElementSpec button;
  button.kind = ElementSpec::Kind::Button;
  // The button is copied into elements before its caption changes to "~Ne", so the two buttons
  // differ. The printed menu shows the captions without "~".
  button.caption = "~Da";
  layout.elements = {text, button};
  button.caption = "~Ne";
  layout.elements.push_back(button);
  auto w = t.createWindow(layout);
  std::string happened;
  w->onActivate(1, [&] { happened = "Da"; });
  w->onActivate(2, [&] { happened = "Ne"; });
  w->onKey(2, [&](int key) { happened = key == kKeyEnter ? "Enter on Ne" : "Esc on Ne"; });
  if (c.closeHandler) w->onClose([&] { happened = "close"; });
  w->show();
  // With focus on element 2, an empty line reaches its onKey handler as kKeyEnter, and "0" or
  // "ESC" as the other key. Lines that choose nothing leave happened empty, so the loop dispatches
  // again.
  w->setFocus(2);
  while (happened.empty()) t.dispatchNextEvent();
  EXPECT_EQ(happened, c.happened);
  EXPECT_NE(out.str().find("=== IZBOR ===\nTekst\n"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("[1] Da  [2] Ne  [0] Esc > "),
            std::string::npos)
      << out.str();
}

// " 2 " is trimmed before it is read. In the last case "3" names no button and "x" is no number;
// both are passed over until "2".
INSTANTIATE_TEST_SUITE_P(
    Lines, TerminalChoices,
    ::testing::Values(ChoiceCase{"NumberPresses", "1\n", true, "Da"},
                      ChoiceCase{"SecondNumber", " 2 \n", true, "Ne"},
                      ChoiceCase{"EmptyLineIsEnterForTheFocus", "\n", true, "Enter on Ne"},
                      ChoiceCase{"ZeroIsEscForTheFocus", "0\n", true, "Esc on Ne"},
                      ChoiceCase{"EscWord", "ESC\n", true, "Esc on Ne"},
                      ChoiceCase{"EndOfInputClosesTheWindow", "", true, "close"},
                      ChoiceCase{"EndOfInputPressesTheOnlyWayOut", "", false, "Da"},
                      ChoiceCase{"OtherLinesAskAgain", "3\nx\n2\n", true, "Ne"}),
    [](const auto& info) { return std::string(info.param.name); });

// Three events are posted in order, then gone is destroyed before any dispatch, so its close
// handler never runs. The posted events come before the operator's "1", which is read only by the
// fourth dispatch and activates element 0 once more.
TEST(TerminalEvents, PostedEventsComeFirstAndSkipClosedWindows) {
  std::istringstream in("1\n");
  std::ostringstream out;
  TerminalBackend t(in, out);
  WindowSpec layout;
  ElementSpec button;
  button.kind = ElementSpec::Kind::Button;
  layout.elements = {button};
  auto gone = t.createWindow(layout);
  auto w = t.createWindow(layout);
  std::vector<std::string> seen;
  gone->onClose([&] { seen.push_back("gone closed"); });
  w->onClose([&] { seen.push_back("close"); });
  w->onActivate(0, [&] { seen.push_back("activate"); });
  t.postClose(*gone);
  t.postActivate(*w, 0);
  t.postClose(*w);
  gone.reset();
  for (int i = 0; i < 3; ++i) t.dispatchNextEvent();
  EXPECT_EQ(seen, (std::vector<std::string>{"activate", "close"}));
  t.dispatchNextEvent();  // then the operator's line
  EXPECT_EQ(seen.back(), "activate");
}
