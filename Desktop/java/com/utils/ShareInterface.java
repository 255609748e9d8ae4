package com.utils;

/** The desktop has no share sheet and no mail composer. */
public final class ShareInterface {
    private static final ShareInterface sInstance = new ShareInterface();

    public static ShareInterface getInstance() {
        return sInstance;
    }

    private ShareInterface() {}

    public void Send(String a, String b, String c) {}

    public void SendEmail(String a, String b, String c, byte[] data) {}

    public boolean IsAvailable() {
        return false;
    }
}
