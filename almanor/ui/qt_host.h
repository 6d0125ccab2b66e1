#pragma once
// The desktop services behind Almanor's Host: Qt's message boxes, file and
// colour dialogs and document opening, and libcanberra's event sounds.
#include "almanor/mainwindow/host.h"
#include "almanor/ui/layer.h"

namespace almanor::ui {

class QtHost final : public Host {
 public:
  explicit QtHost(Layer& layer);
  ~QtHost() override;

  int MessageBox(std::string_view text, std::string_view title, unsigned flags) override;
  std::optional<std::string> OpenFile(std::string_view title, std::string_view filterName,
                                      std::string_view pattern, std::string_view start) override;
  std::int32_t ChooseColour(std::int32_t initial, CustomColourTable& custom) override;
  void PlaySoundFile(std::string_view file) override;
  void Beep() override;
  void OpenDocument(const std::filesystem::path& file) override;

 private:
  Layer& layer_;
};

}  // namespace almanor::ui
