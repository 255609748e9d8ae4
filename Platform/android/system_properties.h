#pragma once
// The device's system properties: named text values that the whole process shares. A desktop has
// no property service, so the values live in this process; a few read-only ones describe the
// device, and the launcher may set others before the game starts.

/// Longest value, terminating zero included.
#define PROP_VALUE_MAX 92

/// Copies the value of the property into value (at most PROP_VALUE_MAX bytes, terminated) and
/// returns its length; an unknown name gives an empty value and 0.
int __system_property_get(const char* name, char* value);

/// Sets a property; 0 on success, -1 when the name is empty, the value is too long, or the
/// property is read-only ("ro." names) and already has a value.
int __system_property_set(const char* name, const char* value);
