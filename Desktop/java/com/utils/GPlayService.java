package com.utils;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardCopyOption;
import java.util.HexFormat;

/**
 * The game-services account of the desktop: nobody is signed in, no cloud is reached and every
 * cloud request fails. Tests can sign a player in and script leaderboard rows.
 *
 * <p>For tests the account can keep its cloud in a folder: the system property {@code
 * dusktrail.cloudDir} names it, and each blob is a file named by the hexadecimal bytes of its name.
 * The answers then come from a thread of their own, as they do from a real account.
 */
public final class GPlayService {
    public static final String CLOUD_DIR_PROPERTY = "dusktrail.cloudDir";

    private static final GPlayService sInstance = new GPlayService();

    public static GPlayService getInstance() {
        return sInstance;
    }

    private GPlayService() {}

    private static Path cloudFolder() {
        String folder = System.getProperty(CLOUD_DIR_PROPERTY);
        return folder == null || folder.isEmpty() ? null : Paths.get(folder);
    }

    private static Path blobFile(Path folder, String name) {
        return folder.resolve(HexFormat.of().formatHex(name.getBytes(StandardCharsets.UTF_8)) + ".blob");
    }

    public void cloudSaveData(String name, String description, int requestId, byte[] blob) {
        final Path folder = cloudFolder();
        final byte[] copy = blob == null ? new byte[0] : blob.clone();
        answer(() -> {
            boolean saved = false;
            if (folder != null) {
                try {
                    Files.createDirectories(folder);
                    Path target = blobFile(folder, name);
                    Path temporary = folder.resolve(target.getFileName() + "~tmp");
                    Files.write(temporary, copy);
                    Files.move(temporary, target, StandardCopyOption.REPLACE_EXISTING,
                            StandardCopyOption.ATOMIC_MOVE);
                    saved = true;
                } catch (IOException e) {
                    saved = false;
                }
            }
            onCloudDataSavedCallback(requestId, saved);
        });
    }

    public void cloudLoadData(String name, int requestId) {
        final Path folder = cloudFolder();
        answer(() -> {
            if (folder == null) {
                onCloudDataLoadedCallback(requestId, false, null, 0, "");
                return;
            }
            Path file = blobFile(folder, name);
            if (!Files.exists(file)) {
                onCloudDataLoadedCallback(requestId, true, null, 0, "");
                return;
            }
            try {
                onCloudDataLoadedCallback(requestId, true, Files.readAllBytes(file), 0, "");
            } catch (IOException e) {
                onCloudDataLoadedCallback(requestId, false, null, 0, "");
            }
        });
    }

    private static void answer(Runnable work) {
        Thread thread = new Thread(work, "GPlayService answer");
        thread.setDaemon(true);
        thread.start();
    }

    // Signed out unless a test scripted a player: nothing to show, unlock or submit.
    private volatile String mPlayerId = "";
    private volatile String mPlayerName = "";
    private volatile GPLeaderboardEntry[] mScores = new GPLeaderboardEntry[0];

    /** Signs a player in (an empty id signs out) and answers the sign-in from another thread. */
    public static void scriptSignIn(String playerId, String playerName) {
        sInstance.mPlayerId = playerId == null ? "" : playerId;
        sInstance.mPlayerName = playerName == null ? "" : playerName;
        answer(GPlayService::onSignedInCallback);
    }

    /** The rows every leaderboard answers with while a player is signed in. */
    public static void scriptScores(GPLeaderboardEntry[] entries) {
        sInstance.mScores = entries == null ? new GPLeaderboardEntry[0] : entries.clone();
    }

    public void setNativeInit() {}

    public void showLeaderboards() {}

    public void showAchievements() {}

    public void showSignIn() {}

    public void unlockAchievement(String id) {}

    public void setAchievementCounter(String id, int counter) {}

    public void setHighScore(String board, int score) {}

    public boolean getLeaderboardScores(String board, int a, int b) {
        if (mPlayerId.isEmpty()) {
            return false;
        }
        final Object[] rows = mScores.clone();
        answer(() -> onGetLeaderboardScoresFinished(board, rows.length, rows));
        return true;
    }

    public String getLoggedInPlayerName() {
        return mPlayerName;
    }

    public String getLoggedInPlayerID() {
        return mPlayerId;
    }

    private static native void onSignedInCallback();

    private static native void onGetLeaderboardScoresFinished(String board, int count, Object[] entries);

    private static native void onCloudDataLoadedCallback(int requestId, boolean success, byte[] blob, int value,
            String text);

    private static native void onCloudDataSavedCallback(int requestId, boolean success);
}
