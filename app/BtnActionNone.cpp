/*
 * Provides the single BtnActionNone, made on first use and never destroyed.
 */
#include "app/BtnActionNone.h"

BtnActionNone& BtnActionNone::Instance() {
    static BtnActionNone* instance = new BtnActionNone();
    return *instance;
}
