#include "skin/forms/adapters/procedure_link.h"

#include <utility>

// The control's WindowProc while linked. It holds the shared part while it runs: the handler
// may free the part, and with it the link.
class TProcedureLink::Procedure {
 public:
  explicit Procedure(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
  void operator()(TMessage& message) const {
    std::shared_ptr<Shared> shared = shared_;
    if (shared->Live) shared->Handler(message);
    else if (shared->Saved) shared->Saved(message);
  }
  const Shared* Of() const { return shared_.get(); }

 private:
  std::shared_ptr<Shared> shared_;
};

TProcedureLink::TProcedureLink(TControl& control, TWndMethod handler)
    : control_(control), shared_(std::make_shared<Shared>(Shared{std::move(handler), control.WindowProc()})) {
  control_.SetWindowProc(Procedure(shared_));
}

TProcedureLink::~TProcedureLink() { Drop(); }

void TProcedureLink::GiveBack() {
  // Read from a copy that lives while it is looked at.
  const TWndMethod current = control_.WindowProc();
  const Procedure* ours = current.target<Procedure>();
  if (ours && ours->Of() == shared_.get()) control_.SetWindowProc(shared_->Saved);
  shared_->Live = false;
}

void TProcedureLink::Drop() { shared_->Live = false; }

bool TProcedureLink::Forward(TMessage& message) const {
  // Through a hold of its own: the procedure may free the part, and with it this link.
  std::shared_ptr<Shared> shared = shared_;
  if (!shared->Saved) return false;
  shared->Saved(message);
  return true;
}
