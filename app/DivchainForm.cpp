// divchain's form (first outline).
#include "app/DivchainForm.h"

namespace divchain {

// Keeps the dialog's state apart from its window: a chain handed to AdoptChain is what HeldChain
// later returns, and both Button2Click and the window's close message end in Close, which reports
// back through the window interface.
std::shared_ptr<const FoundChain> FindChainOf(const TJGdata&, double) {
  return nullptr;
}
ControlsCheck CheckControls(const DivchainControls&, const std::u16string&) {
  return {};
}
DivchainSummary Summarize(const DivchainControls&,
                          std::shared_ptr<const FoundChain>,
                          const std::u16string&) {
  return {};
}
std::vector<chain::PathStation> PreviewPoints(const DivchainSummary&,
                                              std::size_t) {
  return {};
}

}  // namespace divchain

// The window must outlive the form, because Close calls back into it.
TDivchainForm::TDivchainForm(TDivchainWindow& window,
                             std::u16string exeFullName)
    : window_(window), exeFullName_(std::move(exeFullName)) {}
TDivchainForm::~TDivchainForm() = default;
void TDivchainForm::FormShow() {}
void TDivchainForm::Button1Click() {}
void TDivchainForm::Button2Click() { Close(); }
void TDivchainForm::FormClose() {}
void TDivchainForm::Close() {
  if (closed_) return;
  // Set before the calls below, so that a nested Close returns at once and Closed runs only once.
  closed_ = true;
  FormClose();
  // Comes last: the Win32 window destroys itself here, and its controls with it.
  window_.Closed();
}
std::shared_ptr<const divchain::FoundChain> TDivchainForm::HeldChain(
    double) const {
  return held_;
}
void TDivchainForm::AdoptChain(
    std::shared_ptr<const divchain::FoundChain> found) {
  // Drops only the form's share of the previous chain; a preview job that still holds it keeps it
  // alive.
  held_ = std::move(found);
}
divchain::DivchainSummary TDivchainForm::Summary(bool) { return {}; }
divchain::DivchainSummary TDivchainForm::UpdateSummary(bool) { return {}; }
void TDivchainForm::OpenDatFile() {}
void TDivchainForm::SaveDatFile() {}
