// Desktop ad simulator: the ad type constants the game names in PlayAd.
package com.AdInterface;

public enum AdType { RewardVideoAD, ShowBanner, ShowInsert, RewardInsert }
