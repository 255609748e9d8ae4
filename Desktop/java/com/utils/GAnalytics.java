package com.utils;

/** The desktop sends no usage events. */
public final class GAnalytics {
    private static final GAnalytics sInstance = new GAnalytics();

    public static GAnalytics getInstance() {
        return sInstance;
    }

    private GAnalytics() {}

    public void sendEvent(String category, String action, String label, int value) {}

    public void setDimension(int index, String value, boolean flag) {}
}
