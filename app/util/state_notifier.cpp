/*
 * Defines the out-of-line constructor and destructor of the notifier's signal base.
 */
#include "state_notifier.h"

namespace vlm::app {

StateNotifierBase::StateNotifierBase(QObject* parent) : QObject(parent) {}

StateNotifierBase::~StateNotifierBase() = default;

}  // namespace vlm::app
