/*
 * Defines the base's constructor and destructor; subclasses do the watching.
 */
#include "DeviceWatcher.h"

DeviceWatcher::DeviceWatcher(QObject *parent) : QObject(parent) {}

DeviceWatcher::~DeviceWatcher() = default;
