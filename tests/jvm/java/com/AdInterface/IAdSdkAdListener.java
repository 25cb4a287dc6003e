// Test fixture: the manager's callback interface, implemented by the game.
package com.AdInterface;

public interface IAdSdkAdListener {
    void JavaCallBack(String adType, int state);
}
