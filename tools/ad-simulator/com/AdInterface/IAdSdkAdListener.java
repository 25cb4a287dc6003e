// Desktop ad simulator: the callback interface the game implements to receive answers.
package com.AdInterface;

public interface IAdSdkAdListener {
    void JavaCallBack(String adType, int state);
}
