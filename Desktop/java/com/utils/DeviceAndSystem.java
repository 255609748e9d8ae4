package com.utils;

import java.io.IOException;
import java.net.Inet4Address;
import java.net.Inet6Address;
import java.net.InetAddress;
import java.net.NetworkInterface;
import java.net.SocketException;
import java.net.URI;
import java.net.URISyntaxException;
import java.nio.charset.StandardCharsets;
import java.util.Collections;
import java.util.Locale;
import java.util.UUID;

/**
 * What the desktop can tell about itself, and links opened with the system's handler.
 *
 * <p>Only http and https links are opened, by starting the handler program directly with the link
 * as its one argument (no shell sees it). The handler is {@code xdg-open} unless the system
 * property {@code dusktrail.urlHandler} names another program, which tests use. The device is
 * online while an interface other than the loopback is up with an address, unless a test scripted
 * the answer. The desktop has no vibrator and no local notifications.
 */
public final class DeviceAndSystem {
    public static final String URL_HANDLER_PROPERTY = "dusktrail.urlHandler";

    private static final DeviceAndSystem sInstance = new DeviceAndSystem();

    public static DeviceAndSystem getInstance() {
        return sInstance;
    }

    private DeviceAndSystem() {}

    public boolean OpenURL(String url) {
        if (url == null) {
            return false;
        }
        String scheme;
        try {
            URI uri = new URI(url);
            scheme = uri.getScheme();
            if (uri.getHost() == null || uri.getHost().isEmpty()) {
                return false;
            }
        } catch (URISyntaxException e) {
            return false;
        }
        if (scheme == null) {
            return false;
        }
        scheme = scheme.toLowerCase(Locale.ROOT);
        if (!scheme.equals("http") && !scheme.equals("https")) {
            return false;
        }
        String handler = System.getProperty(URL_HANDLER_PROPERTY, "xdg-open");
        try {
            Process process = new ProcessBuilder(handler, url).redirectErrorStream(true).start();
            process.getOutputStream().close();
            process.getInputStream().transferTo(java.io.OutputStream.nullOutputStream());
            return process.waitFor() == 0;
        } catch (IOException e) {
            return false;
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
            return false;
        }
    }

    /** Online or offline as a test said, whatever this machine's interfaces are; null: they tell. */
    private static volatile Boolean sScriptedNetwork;

    /** Makes the device online or offline for the rest of the process. */
    public static void scriptNetwork(boolean connected) {
        sScriptedNetwork = connected;
    }

    public boolean isActiveNetworkConnection() {
        Boolean scripted = sScriptedNetwork;
        if (scripted != null) {
            return scripted;
        }
        try {
            for (NetworkInterface network : Collections.list(NetworkInterface.getNetworkInterfaces())) {
                if (network.isUp() && !network.isLoopback() && network.getInetAddresses().hasMoreElements()) {
                    return true;
                }
            }
        } catch (SocketException e) {
            return false;
        }
        return false;
    }

    /** A desktop does not dim its screen for the game; the switch is only kept, for tests to read. */
    private volatile boolean mAutoPowerSave;

    public void SetAutoPowerSave(boolean enabled) {
        mAutoPowerSave = enabled;
    }

    public boolean isAutoPowerSave() {
        return mAutoPowerSave;
    }

    /** A stable id of this user on this machine, derived from the user's name and home folder. */
    public String GetDeviceID() {
        String seed = System.getProperty("user.name", "") + "@" + System.getProperty("user.home", "");
        return UUID.nameUUIDFromBytes(seed.getBytes(StandardCharsets.UTF_8)).toString();
    }

    public String getOS() {
        return System.getProperty("os.name", "").toLowerCase(Locale.ROOT) + " "
                + System.getProperty("os.version", "");
    }

    public String getCountryCode() {
        return Locale.getDefault().getCountry();
    }

    /** No clipboard is reachable without a display; the headless desktop has none. */
    public String getClipBoardText() {
        return "";
    }

    public String getLocalIp4Address() {
        return firstAddress(true);
    }

    public String getLocalIp6Address() {
        return firstAddress(false);
    }

    private static String firstAddress(boolean version4) {
        try {
            for (NetworkInterface network : Collections.list(NetworkInterface.getNetworkInterfaces())) {
                if (!network.isUp() || network.isLoopback()) {
                    continue;
                }
                for (InetAddress address : Collections.list(network.getInetAddresses())) {
                    if (version4 ? address instanceof Inet4Address : address instanceof Inet6Address) {
                        return address.getHostAddress();
                    }
                }
            }
        } catch (SocketException e) {
            return "";
        }
        return "";
    }

    public void SetHighPerformanceWifiMode(boolean enabled) {}

    public boolean HasVibrator() {
        return false;
    }

    public void Vibrate() {}

    public void cancelLocalNotifications(String id) {}

    public void addLocalNotification(String id, int seconds, String title, String text) {}
}
