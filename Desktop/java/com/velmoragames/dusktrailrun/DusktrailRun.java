package com.velmoragames.dusktrailrun;

import com.velmoragames.shell.ShellActivity;

/**
 * The game's activity. Loading the class loads the game's library, so every native method of the
 * shell is bound before the launcher creates the activity.
 */
public class DusktrailRun extends ShellActivity {
    static {
        System.loadLibrary("dusktrail");
    }
}
