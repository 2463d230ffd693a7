/*
 * Moves the calling thread to SCHED_FIFO through POSIX threads; RealTimeStretch saves the prior
 * policy and parameters and puts them back on destruction.
 */
#include "thread_priority.h"

#include <pthread.h>

namespace vlm::app {

bool raiseToRealTime(int priority)
{
    sched_param parameters{};
    parameters.sched_priority = priority;
    return pthread_setschedparam(pthread_self(), SCHED_FIFO, &parameters) == 0;
}

RealTimeStretch::RealTimeStretch(int priority)
{
    // If the current scheduling cannot be read, no raise is tried, so the destructor has nothing
    // to restore.
    if (pthread_getschedparam(pthread_self(), &_policy, &_parameters) == 0)
        _isRaised = raiseToRealTime(priority);
}

RealTimeStretch::~RealTimeStretch()
{
    if (_isRaised)
        pthread_setschedparam(pthread_self(), _policy, &_parameters);
}

}  // namespace vlm::app
