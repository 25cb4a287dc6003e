// Test fixture: the manager's ad type constants.
package com.AdInterface;

public enum AdType { RewardVideoAD, ShowBanner, ShowInsert, RewardInsert }
