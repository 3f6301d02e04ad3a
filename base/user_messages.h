#pragma once
// The one road by which user-facing messages leave the logic. The viewer shows each as a
// modal message box, the command-line companion prints it to standard error, and tests
// record it. Texts use "\r\n" for a line break, as the message boxes do.
#include <string>
#include <vector>

namespace orrimap {

class UserMessages {
 public:
  virtual ~UserMessages() = default;
  // A message with an OK button; returns when the user has closed it.
  virtual void ShowMessage(const std::string& text) = 0;
  // A Yes/No question (question icon, Yes the default, Escape answers No).
  // Returns true only for the answer Yes.
  virtual bool AskYesNo(const std::string& text) = 0;
  // One message of a run of like ones (a negative value each, say), with OK and a second
  // button that skips the rest of the run. Returns true when the user chose to skip the rest:
  // the caller then shows no more of this run. Where no one can answer (the command-line
  // companion), it is shown as any other message and the run goes on.
  virtual bool ShowMessageOrSkipRest(const std::string& text) {
    ShowMessage(text);
    return false;
  }
};

// Keeps every message in order; answers questions with a fixed reply. For tests and for
// callers that report messages afterwards.
class RecordedMessages : public UserMessages {
 public:
  explicit RecordedMessages(bool answer = true) : answer_(answer) {}
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  bool AskYesNo(const std::string& text) override {
    questions.push_back(text);
    return answer_;
  }
  // Kept with the other messages; the skipRestAt-th one of them skips the rest.
  bool ShowMessageOrSkipRest(const std::string& text) override {
    ShowMessage(text);
    return ++runMessagesShown_ == skipRestAt;
  }
  void SetAnswer(bool answer) { answer_ = answer; }

  std::vector<std::string> messages;
  std::vector<std::string> questions;
  // 1: the first message of a run answers "skip the rest"; 0: none does.
  int skipRestAt = 0;

 private:
  bool answer_;
  int runMessagesShown_ = 0;
};

// "\r\n" and lone line breaks become single spaces: a message on one line of text.
std::string MessageOnOneLine(const std::string& text);

}  // namespace orrimap
