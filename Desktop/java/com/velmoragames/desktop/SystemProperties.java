package com.velmoragames.desktop;

/**
 * The device's system properties as the library reads them. The launcher sets the ones its
 * options carry (the random seed) before the game starts. The library must be loaded first.
 */
public final class SystemProperties {
    /** The decimal seed of the game's random source, from the launcher's --seed. */
    public static final String SEED = "debug.dusktrail.seed";

    private SystemProperties() {}

    /** False when the property is read-only and already set, or the value is too long. */
    public static boolean set(String name, String value) {
        return nativeSet(name, value);
    }

    private static native boolean nativeSet(String name, String value);
}
