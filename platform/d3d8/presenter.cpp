/*
 * Stores the installed factory; MakePresenter calls it, or returns null while none is installed.
 */
#include "d3d8/presenter.h"

namespace d3d8 {

namespace {
PresenterFactory g_factory = nullptr;
} // namespace

void SetPresenterFactory(PresenterFactory factory) {
    g_factory = factory;
}

std::unique_ptr<Presenter> MakePresenter() {
    return g_factory ? g_factory() : nullptr;
}

} // namespace d3d8
