package com.velmoragames.desktop;

/**
 * The library's clock during a scripted run: frozen, and moved on by exactly one frame of a 60 Hz
 * display per frame, so that the same script gives the same run.
 *
 * <p>A frame of 1/60 s is no whole number of nanoseconds, so frame n ends at round(n * 10^9 / 60)
 * ns after the start and the steps alternate between 16666666 and 16666667 ns; every 60 frames
 * are exactly one second. The library must be loaded before the first call.
 */
public final class SteppedClock {
    public static final int FRAMES_PER_SECOND = 60;
    private static final long NANOSECONDS_PER_SECOND = 1_000_000_000L;

    private static long sFrames;

    private SteppedClock() {}

    /** Freezes the library's clock; from now on only advanceOneFrame() moves it. */
    public static synchronized void start() {
        sFrames = 0;
        nativeStartStepping();
    }

    /** Moves the clock on by one frame; returns the step in nanoseconds. */
    public static synchronized long advanceOneFrame() {
        long before = frameEnd(sFrames);
        sFrames++;
        long step = frameEnd(sFrames) - before;
        nativeAdvance(step);
        return step;
    }

    /** Nanoseconds from the start to the end of the given frame, rounded half up. */
    static long frameEnd(long frames) {
        return (frames * NANOSECONDS_PER_SECOND * 2 + FRAMES_PER_SECOND) / (2L * FRAMES_PER_SECOND);
    }

    private static native void nativeStartStepping();

    private static native void nativeAdvance(long nanoseconds);
}
