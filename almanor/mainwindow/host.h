#pragma once
// What Almanor asks of the desktop beyond its windows: message boxes, the
// file and colour dialogs, sounds and opening a document. The program holds
// it as an interface so that tests answer for the user and the speaker.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace almanor {

// Message box flags and answers, with the Windows values.
inline constexpr unsigned kBoxOk = 0;
inline constexpr unsigned kBoxYesNo = 4;
inline constexpr unsigned kBoxExclamation = 48;
inline constexpr int kAnswerOk = 1;
inline constexpr int kAnswerYes = 6;
inline constexpr int kAnswerNo = 7;

// The custom colours the colour dialog keeps for the run.
using CustomColourTable = std::array<std::int32_t, 18>;

class Host {
 public:
  virtual ~Host() = default;

  // A modal box owned by the foreground window; texts in Windows-1252.
  virtual int MessageBox(std::string_view text, std::string_view title, unsigned flags) = 0;

  // The open-file dialog: an existing file matching pattern, starting at
  // start (a full path or ""); nothing when cancelled.
  virtual std::optional<std::string> OpenFile(std::string_view title, std::string_view filterName,
                                              std::string_view pattern, std::string_view start) = 0;

  // The colour dialog from initial (a Windows colour value, red in the low
  // byte); the chosen colour, or -1 when cancelled. custom is shown and
  // updated as the dialog's custom colours.
  virtual std::int32_t ChooseColour(std::int32_t initial, CustomColourTable& custom) = 0;

  // Starts playing a sound file and returns at once; a file that cannot be
  // played gives the desktop's default event sound. Nothing is reported.
  virtual void PlaySoundFile(std::string_view file) = 0;

  // The desktop's default event sound, without waiting.
  virtual void Beep() = 0;

  // Opens a document with the desktop's default handler; nothing reported.
  virtual void OpenDocument(const std::filesystem::path& file) = 0;
};

}  // namespace almanor
