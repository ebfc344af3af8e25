/*
 * Scales 8-bit grey images by bicubic or bilinear sampling and sharpens them, all in integer
 * arithmetic. Positions and weights are in 1/1024, so a weight across times a weight down is in
 * 1/2^20 and one rounding shift leads back to a byte. Bicubic scaling takes a two-pass route for
 * sources of at least 4 x 4 and falls back to sampling pixel by pixel, with the same bytes as
 * result. Images are packed rows without padding in buffers of the caller, and nothing is kept
 * between calls.
 */
#include "codecs/GrayResample.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

/* The row loops below are plain C; on x86-64 they are built once more for
 * AVX2 and the processor picks at load time. */
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define GRAY_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define GRAY_VECTOR_CLONES
#endif

/* 1024 x W(d) truncated toward zero, W the cubic convolution kernel with
 * a = -0.75; generated once, so no floating point runs per pixel. */
const int GRAY_BICUBIC_WEIGHTS[2050] = {
    1024, 0, 1023, 0, 1023, -1, 1023, -2, 1023, -2, 1023, -3,
    1023, -4, 1023, -5, 1023, -5, 1023, -6, 1023, -7, 1023, -8,
    1023, -8, 1023, -9, 1023, -10, 1023, -10, 1023, -11, 1023, -12,
    1023, -13, 1023, -13, 1023, -14, 1023, -15, 1022, -15, 1022, -16,
    1022, -17, 1022, -17, 1022, -18, 1022, -19, 1022, -19, 1022, -20,
    1022, -21, 1021, -21, 1021, -22, 1021, -23, 1021, -23, 1021, -24,
    1021, -25, 1021, -25, 1020, -26, 1020, -27, 1020, -27, 1020, -28,
    1020, -28, 1020, -29, 1019, -30, 1019, -30, 1019, -31, 1019, -32,
    1019, -32, 1018, -33, 1018, -33, 1018, -34, 1018, -35, 1018, -35,
    1017, -36, 1017, -36, 1017, -37, 1017, -38, 1016, -38, 1016, -39,
    1016, -39, 1016, -40, 1015, -41, 1015, -41, 1015, -42, 1015, -42,
    1014, -43, 1014, -43, 1014, -44, 1013, -45, 1013, -45, 1013, -46,
    1013, -46, 1012, -47, 1012, -47, 1012, -48, 1011, -48, 1011, -49,
    1011, -49, 1010, -50, 1010, -50, 1010, -51, 1009, -52, 1009, -52,
    1009, -53, 1008, -53, 1008, -54, 1008, -54, 1007, -55, 1007, -55,
    1007, -56, 1006, -56, 1006, -57, 1005, -57, 1005, -58, 1005, -58,
    1004, -59, 1004, -59, 1004, -60, 1003, -60, 1003, -61, 1002, -61,
    1002, -62, 1001, -62, 1001, -62, 1001, -63, 1000, -63, 1000, -64,
    999, -64, 999, -65, 998, -65, 998, -66, 998, -66, 997, -67,
    997, -67, 996, -67, 996, -68, 995, -68, 995, -69, 994, -69,
    994, -70, 993, -70, 993, -70, 992, -71, 992, -71, 991, -72,
    991, -72, 991, -73, 990, -73, 989, -73, 989, -74, 988, -74,
    988, -75, 987, -75, 987, -75, 986, -76, 986, -76, 985, -77,
    985, -77, 984, -77, 984, -78, 983, -78, 983, -79, 982, -79,
    981, -79, 981, -80, 980, -80, 980, -80, 979, -81, 979, -81,
    978, -81, 978, -82, 977, -82, 976, -83, 976, -83, 975, -83,
    975, -84, 974, -84, 973, -84, 973, -85, 972, -85, 972, -85,
    971, -86, 970, -86, 970, -86, 969, -87, 968, -87, 968, -87,
    967, -88, 966, -88, 966, -88, 965, -88, 965, -89, 964, -89,
    963, -89, 963, -90, 962, -90, 961, -90, 961, -91, 960, -91,
    959, -91, 959, -92, 958, -92, 957, -92, 957, -92, 956, -93,
    955, -93, 954, -93, 954, -93, 953, -94, 952, -94, 952, -94,
    951, -95, 950, -95, 950, -95, 949, -95, 948, -96, 947, -96,
    947, -96, 946, -96, 945, -97, 944, -97, 944, -97, 943, -97,
    942, -98, 941, -98, 941, -98, 940, -98, 939, -99, 938, -99,
    938, -99, 937, -99, 936, -99, 935, -100, 935, -100, 934, -100,
    933, -100, 932, -101, 931, -101, 931, -101, 930, -101, 929, -101,
    928, -102, 927, -102, 927, -102, 926, -102, 925, -102, 924, -103,
    923, -103, 923, -103, 922, -103, 921, -103, 920, -104, 919, -104,
    918, -104, 918, -104, 917, -104, 916, -104, 915, -105, 914, -105,
    913, -105, 913, -105, 912, -105, 911, -106, 910, -106, 909, -106,
    908, -106, 907, -106, 907, -106, 906, -106, 905, -107, 904, -107,
    903, -107, 902, -107, 901, -107, 900, -107, 900, -108, 899, -108,
    898, -108, 897, -108, 896, -108, 895, -108, 894, -108, 893, -108,
    892, -109, 891, -109, 890, -109, 890, -109, 889, -109, 888, -109,
    887, -109, 886, -109, 885, -110, 884, -110, 883, -110, 882, -110,
    881, -110, 880, -110, 879, -110, 878, -110, 877, -110, 876, -110,
    875, -111, 875, -111, 874, -111, 873, -111, 872, -111, 871, -111,
    870, -111, 869, -111, 868, -111, 867, -111, 866, -111, 865, -111,
    864, -112, 863, -112, 862, -112, 861, -112, 860, -112, 859, -112,
    858, -112, 857, -112, 856, -112, 855, -112, 854, -112, 853, -112,
    852, -112, 851, -112, 850, -112, 849, -112, 848, -113, 847, -113,
    846, -113, 845, -113, 844, -113, 843, -113, 842, -113, 841, -113,
    840, -113, 839, -113, 838, -113, 837, -113, 835, -113, 834, -113,
    833, -113, 832, -113, 831, -113, 830, -113, 829, -113, 828, -113,
    827, -113, 826, -113, 825, -113, 824, -113, 823, -113, 822, -113,
    821, -113, 820, -113, 819, -113, 817, -113, 816, -113, 815, -113,
    814, -113, 813, -113, 812, -113, 811, -113, 810, -113, 809, -113,
    808, -113, 807, -113, 805, -113, 804, -113, 803, -113, 802, -113,
    801, -113, 800, -113, 799, -113, 798, -113, 797, -113, 795, -113,
    794, -113, 793, -113, 792, -113, 791, -113, 790, -113, 789, -113,
    788, -113, 786, -113, 785, -113, 784, -113, 783, -113, 782, -113,
    781, -113, 780, -113, 779, -113, 777, -112, 776, -112, 775, -112,
    774, -112, 773, -112, 772, -112, 770, -112, 769, -112, 768, -112,
    767, -112, 766, -112, 765, -112, 764, -112, 762, -112, 761, -112,
    760, -112, 759, -112, 758, -111, 756, -111, 755, -111, 754, -111,
    753, -111, 752, -111, 751, -111, 749, -111, 748, -111, 747, -111,
    746, -111, 745, -111, 743, -111, 742, -110, 741, -110, 740, -110,
    739, -110, 737, -110, 736, -110, 735, -110, 734, -110, 733, -110,
    731, -110, 730, -110, 729, -109, 728, -109, 727, -109, 725, -109,
    724, -109, 723, -109, 722, -109, 721, -109, 719, -109, 718, -109,
    717, -108, 716, -108, 714, -108, 713, -108, 712, -108, 711, -108,
    710, -108, 708, -108, 707, -108, 706, -107, 705, -107, 703, -107,
    702, -107, 701, -107, 700, -107, 698, -107, 697, -107, 696, -106,
    695, -106, 693, -106, 692, -106, 691, -106, 690, -106, 688, -106,
    687, -106, 686, -105, 685, -105, 683, -105, 682, -105, 681, -105,
    680, -105, 678, -105, 677, -104, 676, -104, 675, -104, 673, -104,
    672, -104, 671, -104, 670, -104, 668, -103, 667, -103, 666, -103,
    664, -103, 663, -103, 662, -103, 661, -103, 659, -102, 658, -102,
    657, -102, 656, -102, 654, -102, 653, -102, 652, -101, 650, -101,
    649, -101, 648, -101, 647, -101, 645, -101, 644, -100, 643, -100,
    641, -100, 640, -100, 639, -100, 637, -100, 636, -99, 635, -99,
    634, -99, 632, -99, 631, -99, 630, -99, 628, -98, 627, -98,
    626, -98, 624, -98, 623, -98, 622, -98, 621, -97, 619, -97,
    618, -97, 617, -97, 615, -97, 614, -96, 613, -96, 611, -96,
    610, -96, 609, -96, 608, -96, 606, -95, 605, -95, 604, -95,
    602, -95, 601, -95, 600, -94, 598, -94, 597, -94, 596, -94,
    594, -94, 593, -93, 592, -93, 590, -93, 589, -93, 588, -93,
    586, -92, 585, -92, 584, -92, 582, -92, 581, -92, 580, -91,
    578, -91, 577, -91, 576, -91, 574, -91, 573, -90, 572, -90,
    570, -90, 569, -90, 568, -90, 566, -89, 565, -89, 564, -89,
    562, -89, 561, -89, 560, -88, 558, -88, 557, -88, 556, -88,
    554, -87, 553, -87, 552, -87, 550, -87, 549, -87, 548, -86,
    546, -86, 545, -86, 544, -86, 542, -86, 541, -85, 540, -85,
    538, -85, 537, -85, 536, -84, 534, -84, 533, -84, 532, -84,
    530, -84, 529, -83, 528, -83, 526, -83, 525, -83, 524, -82,
    522, -82, 521, -82, 520, -82, 518, -82, 517, -81, 516, -81,
    514, -81, 513, -81, 512, -80, 510, -80, 509, -80, 508, -80,
    506, -79, 505, -79, 503, -79, 502, -79, 501, -79, 499, -78,
    498, -78, 497, -78, 495, -78, 494, -77, 493, -77, 491, -77,
    490, -77, 489, -76, 487, -76, 486, -76, 485, -76, 483, -75,
    482, -75, 481, -75, 479, -75, 478, -75, 476, -74, 475, -74,
    474, -74, 472, -74, 471, -73, 470, -73, 468, -73, 467, -73,
    466, -72, 464, -72, 463, -72, 462, -72, 460, -71, 459, -71,
    458, -71, 456, -71, 455, -70, 454, -70, 452, -70, 451, -70,
    449, -69, 448, -69, 447, -69, 445, -69, 444, -68, 443, -68,
    441, -68, 440, -68, 439, -67, 437, -67, 436, -67, 435, -67,
    433, -67, 432, -66, 431, -66, 429, -66, 428, -66, 427, -65,
    425, -65, 424, -65, 423, -65, 421, -64, 420, -64, 418, -64,
    417, -64, 416, -63, 414, -63, 413, -63, 412, -63, 410, -62,
    409, -62, 408, -62, 406, -62, 405, -61, 404, -61, 402, -61,
    401, -61, 400, -60, 398, -60, 397, -60, 396, -60, 394, -59,
    393, -59, 392, -59, 390, -59, 389, -58, 388, -58, 386, -58,
    385, -58, 384, -57, 382, -57, 381, -57, 380, -57, 378, -56,
    377, -56, 376, -56, 374, -56, 373, -55, 372, -55, 370, -55,
    369, -55, 368, -54, 366, -54, 365, -54, 364, -54, 362, -53,
    361, -53, 360, -53, 358, -53, 357, -52, 356, -52, 354, -52,
    353, -52, 352, -51, 350, -51, 349, -51, 348, -51, 346, -50,
    345, -50, 344, -50, 343, -50, 341, -49, 340, -49, 339, -49,
    337, -49, 336, -48, 335, -48, 333, -48, 332, -48, 331, -47,
    329, -47, 328, -47, 327, -47, 325, -46, 324, -46, 323, -46,
    322, -46, 320, -45, 319, -45, 318, -45, 316, -45, 315, -44,
    314, -44, 312, -44, 311, -44, 310, -43, 309, -43, 307, -43,
    306, -43, 305, -42, 303, -42, 302, -42, 301, -42, 299, -41,
    298, -41, 297, -41, 296, -41, 294, -40, 293, -40, 292, -40,
    290, -40, 289, -40, 288, -39, 287, -39, 285, -39, 284, -39,
    283, -38, 281, -38, 280, -38, 279, -38, 278, -37, 276, -37,
    275, -37, 274, -37, 273, -36, 271, -36, 270, -36, 269, -36,
    268, -36, 266, -35, 265, -35, 264, -35, 262, -35, 261, -34,
    260, -34, 259, -34, 257, -34, 256, -33, 255, -33, 254, -33,
    252, -33, 251, -32, 250, -32, 249, -32, 247, -32, 246, -32,
    245, -31, 244, -31, 242, -31, 241, -31, 240, -30, 239, -30,
    237, -30, 236, -30, 235, -30, 234, -29, 233, -29, 231, -29,
    230, -29, 229, -28, 228, -28, 226, -28, 225, -28, 224, -28,
    223, -27, 221, -27, 220, -27, 219, -27, 218, -26, 217, -26,
    215, -26, 214, -26, 213, -26, 212, -25, 211, -25, 209, -25,
    208, -25, 207, -25, 206, -24, 205, -24, 203, -24, 202, -24,
    201, -23, 200, -23, 199, -23, 197, -23, 196, -23, 195, -22,
    194, -22, 193, -22, 191, -22, 190, -22, 189, -21, 188, -21,
    187, -21, 186, -21, 184, -21, 183, -20, 182, -20, 181, -20,
    180, -20, 179, -20, 177, -19, 176, -19, 175, -19, 174, -19,
    173, -19, 172, -18, 170, -18, 169, -18, 168, -18, 167, -18,
    166, -18, 165, -17, 163, -17, 162, -17, 161, -17, 160, -17,
    159, -16, 158, -16, 157, -16, 156, -16, 154, -16, 153, -16,
    152, -15, 151, -15, 150, -15, 149, -15, 148, -15, 147, -14,
    145, -14, 144, -14, 143, -14, 142, -14, 141, -14, 140, -13,
    139, -13, 138, -13, 137, -13, 135, -13, 134, -13, 133, -12,
    132, -12, 131, -12, 130, -12, 129, -12, 128, -12, 127, -11,
    126, -11, 125, -11, 123, -11, 122, -11, 121, -11, 120, -10,
    119, -10, 118, -10, 117, -10, 116, -10, 115, -10, 114, -10,
    113, -9, 112, -9, 111, -9, 110, -9, 109, -9, 107, -9,
    106, -9, 105, -8, 104, -8, 103, -8, 102, -8, 101, -8,
    100, -8, 99, -8, 98, -7, 97, -7, 96, -7, 95, -7,
    94, -7, 93, -7, 92, -7, 91, -6, 90, -6, 89, -6,
    88, -6, 87, -6, 86, -6, 85, -6, 84, -6, 83, -5,
    82, -5, 81, -5, 80, -5, 79, -5, 78, -5, 77, -5,
    76, -5, 75, -5, 74, -4, 73, -4, 72, -4, 71, -4,
    70, -4, 69, -4, 68, -4, 67, -4, 66, -4, 65, -4,
    64, -3, 63, -3, 63, -3, 62, -3, 61, -3, 60, -3,
    59, -3, 58, -3, 57, -3, 56, -3, 55, -2, 54, -2,
    53, -2, 52, -2, 51, -2, 50, -2, 50, -2, 49, -2,
    48, -2, 47, -2, 46, -2, 45, -2, 44, -2, 43, -1,
    42, -1, 41, -1, 41, -1, 40, -1, 39, -1, 38, -1,
    37, -1, 36, -1, 35, -1, 34, -1, 33, -1, 33, -1,
    32, -1, 31, -1, 30, -1, 29, 0, 28, 0, 27, 0,
    27, 0, 26, 0, 25, 0, 24, 0, 23, 0, 22, 0,
    22, 0, 21, 0, 20, 0, 19, 0, 18, 0, 18, 0,
    17, 0, 16, 0, 15, 0, 14, 0, 13, 0, 13, 0,
    12, 0, 11, 0, 10, 0, 9, 0, 9, 0, 8, 0,
    7, 0, 6, 0, 6, 0, 5, 0, 4, 0, 3, 0,
    3, 0, 2, 0, 1, 0, 0, 0, 0, 0,
};

static int clamp_int(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

/* The comparison is made on the 64-bit value before narrowing, so an overshoot caused by negative
   weights ends at 0 or 255 instead of wrapping around. */
static unsigned char clamp_byte(int64_t v)
{
    return (unsigned char)(v < 0 ? 0 : (v > 255 ? 255 : v));
}

/* Rounds a sum of weights in 1/2^20 back to a pixel value. */
static unsigned char round_fixed20(int64_t sum)
{
    /* 524288 is half of 2^20, so halves round up: 100.5 x 2^20 becomes 101. A sum that is still
       negative after the addition stays negative through the shift and is clamped to 0. */
    return clamp_byte((sum + 524288) >> 20);
}

/* Weights of the taps at -1, 0, +1 and +2 pixels for a fraction f in 1/1024. */
static void cubic_taps(int f, int w[4])
{
    /* Entry pair d of the table holds the weight at distance d / 1024 and the one at 1 + d / 1024.
       The taps lie at distances 1 + f, f, 1 - f and 2 - f, so the right-hand two read the mirrored
       pair 1024 - f. For f = 512 this gives -96, 608, 608, -96, which sum to 1024. With f from 0
       to 1023 the highest index is 2049, the last entry. */
    w[0] = GRAY_BICUBIC_WEIGHTS[2 * f + 1];
    w[1] = GRAY_BICUBIC_WEIGHTS[2 * f];
    w[2] = GRAY_BICUBIC_WEIGHTS[2 * (1024 - f)];
    w[3] = GRAY_BICUBIC_WEIGHTS[2 * (1024 - f) + 1];
}

/* Images narrower or lower than the kernel: every tap is clamped into the image. */
static int bicubic_small(int x, int y, const unsigned char *src, int width, int height)
{
    int ix, iy, fx, fy, i, j, wx[4], wy[4];
    int64_t sum = 0;

    /* Clamping before the split keeps the whole part on a real pixel and the fraction
       non-negative. The far edge has fraction 0: for width 3 the largest x is 2048, pixel 2
       exactly. */
    x = clamp_int(x, 0, (width - 1) * 1024);
    y = clamp_int(y, 0, (height - 1) * 1024);
    ix = x >> 10;
    iy = y >> 10;
    fx = x & 1023;
    fy = y & 1023;
    cubic_taps(fx, wx);
    cubic_taps(fy, wy);
    for (j = 0; j < 4; ++j) {
        /* A tap outside the image repeats the edge pixel. With two rows and iy = 0, the taps at
           -1, 0, 1, 2 read rows 0, 0, 1, 1. */
        const unsigned char *row = src + (int64_t)clamp_int(iy - 1 + j, 0, height - 1) * width;
        int64_t row_sum = 0;
        for (i = 0; i < 4; ++i)
            row_sum += row[clamp_int(ix - 1 + i, 0, width - 1)] * wx[i];
        sum += row_sum * wy[j];
    }
    return round_fixed20(sum);
}

/* Samples one point at x, y in 1/1024 pixel. Positions outside the image are moved to the nearest
   permitted one, and a null source or a size of zero or less gives 0. resample_bicubic_rows must
   keep giving the same bytes, so a change to clamping, weights or rounding here has to be made
   there too. */
int bicubicSampleGray8(int x, int y, const unsigned char *src, int width, int height)
{
    int ix, iy, fx, fy, j, wx[4], wy[4];
    int64_t sum = 0;

    if (!src || width <= 0 || height <= 0)
        return 0;
    /* Below four pixels the clamp range that follows would be reversed: for width 3 its upper end
       is 0 while its lower end is 1024. */
    if (width < 4 || height < 4)
        return bicubic_small(x, y, src, width, height);
    /* The four taps reach from ix - 1 to ix + 2, so the whole part must stay between 1 and width -
       3 for unchecked reads. For width 640 x is held within 1024 and 652288, which is pixel 637,
       whose last tap is pixel 639. */
    if (x < 1024) x = 1024;
    if (x > (width - 3) * 1024) x = (width - 3) * 1024;
    if (y < 1024) y = 1024;
    if (y > (height - 3) * 1024) y = (height - 3) * 1024;
    ix = x >> 10;
    iy = y >> 10;
    fx = x & 1023;
    fy = y & 1023;
    /* On an exact pixel the taps would be 0, 1024, 0, 0 both ways and give this same byte;
       returning it here saves the sixteen reads. */
    if (fx == 0 && fy == 0)
        return src[(int64_t)iy * width + ix];
    cubic_taps(fx, wx);
    cubic_taps(fy, wy);
    for (j = 0; j < 4; ++j) {
        /* Points at the tap one column left of the position, in the row of tap j, so p[0] to p[3]
           line up with wx[0] to wx[3]. */
        const unsigned char *p = src + (int64_t)(iy - 1 + j) * width + ix - 1;
        const int row_sum = p[0] * wx[0] + p[1] * wx[1] + p[2] * wx[2] + p[3] * wx[3];
        sum += (int64_t)row_sum * wy[j];
    }
    return round_fixed20(sum);
}

/* Samples like bicubicSampleGray8 but from the surrounding 2 x 2 pixels, with the same position
   units and the same 0 for a null source or a size of zero or less. */
int bilinearSampleGray8(int x, int y, const unsigned char *src, int width, int height)
{
    const int small = width < 2 || height < 2;
    int ix, iy, fx, fy, ix1, iy1, left, right;

    if (!src || width <= 0 || height <= 0)
        return 0;
    /* Below 2 x 2 the second tap is clamped onto the first. */
    x = clamp_int(x, 0, (small ? width - 1 : width - 2) * 1024);
    /* Leaves a row below the position in images of normal size: for height 480 the largest y is
       478 x 1024. The small case may reach the last row, which the limits on ix1 and iy1 below
       take care of. */
    y = clamp_int(y, 0, (small ? height - 1 : height - 2) * 1024);
    ix = x >> 10;
    iy = y >> 10;
    fx = x & 1023;
    fy = y & 1023;
    if (fx == 0 && fy == 0)
        return src[(int64_t)iy * width + ix];
    /* Matters for the small case, where the position may stand on the last pixel: with width 1, ix
       and ix1 are both 0 and the single column is used twice. */
    ix1 = ix + 1 < width ? ix + 1 : ix;
    iy1 = iy + 1 < height ? iy + 1 : iy;
    /* Weighs down the two columns first, then across. Halfway between pixels 100 and 200 on an
       exact row, left is 102400 and right is 204800, and their sum weighted by 512 each is 150 x
       2^20, so the result is 150. */
    left = src[(int64_t)iy * width + ix] * (1024 - fy) + src[(int64_t)iy1 * width + ix] * fy;
    right = src[(int64_t)iy * width + ix1] * (1024 - fy) + src[(int64_t)iy1 * width + ix1] * fy;
    return round_fixed20((int64_t)left * (1024 - fx) + (int64_t)right * fx);
}

/* Bicubic scaling of an image of at least 4 x 4 in two passes that give the
 * bytes of bicubicSampleGray8 at every output pixel: the taps of a column and
 * of a row are found once, each source row is weighted across once into the
 * horizontal sums of its row, and each output row combines four of those. The
 * sums stay below 2^31 in magnitude (255 x 1408 x 1408, 1408 the largest sum
 * of four absolute weights), so int arithmetic gives the int64 result. 0 when
 * the scratch memory cannot be had. */
typedef struct CubicTaps {
    int first; /* index of the first of the four taps */
    /* Weights in 1/1024 for pixels first to first + 3; w[1] belongs to the pixel that holds the
       position. */
    int w[4];
} CubicTaps;

/* Positions start at 0 and advance by step, clamped as bicubicSampleGray8 does. */
static void column_taps(CubicTaps *taps, int count, int step, int size)
{
    int i, position = 0;
    /* Serves rows as well as columns. Halving 640 to 320 has step 2048: the first position 0 is
       clamped to 1024, the next is 2048, and the last, 653312, is clamped to 652288. The running
       position cannot exceed size x 1024, which the size limit in resampleGray8 keeps within an
       int. */
    for (i = 0; i < count; ++i, position += step) {
        int p = position;
        if (p < 1024) p = 1024;
        if (p > (size - 3) * 1024) p = (size - 3) * 1024;
        /* After the clamp this lies between 0 and size - 4, so all four taps are inside the image
           and the row loops need no bounds checks. */
        taps[i].first = (p >> 10) - 1;
        cubic_taps(p & 1023, taps[i].w);
    }
}

/* First pass: turns one source row into one sum in 1/1024 per output column. The sums are neither
   rounded nor clamped, because rounding between the passes would change the final bytes. */
static GRAY_VECTOR_CLONES void weigh_row(const unsigned char *row, const CubicTaps *taps, int count, int *sums)
{
    int c;
    for (c = 0; c < count; ++c) {
        const unsigned char *p = row + taps[c].first;
        const int *w = taps[c].w;
        sums[c] = p[0] * w[0] + p[1] * w[1] + p[2] * w[2] + p[3] * w[3];
    }
}

/* Second pass: weighs four rows of horizontal sums into one output row, where s0 must be the
   topmost source row to match w[0]. */
static GRAY_VECTOR_CLONES void combine_rows(const int *s0, const int *s1, const int *s2, const int *s3, const int w[4],
                                            int count, unsigned char *out)
{
    /* Writes through an unsigned char pointer may alias any object, so weights read through w
       might have to be loaded again after each store. Local copies avoid that and help the loop
       vectorise. */
    const int w0 = w[0], w1 = w[1], w2 = w[2], w3 = w[3];
    int c;
    for (c = 0; c < count; ++c) {
        /* Repeats the rounding and clamping of round_fixed20 in plain int, which the bound on the
           sums allows and which vectorises better than 64-bit arithmetic. */
        int v = (s0[c] * w0 + s1[c] * w1 + s2[c] * w2 + s3[c] * w3 + 524288) >> 20;
        v = v < 0 ? 0 : v;
        out[c] = (unsigned char)(v > 255 ? 255 : v);
    }
}

/* The horizontal sums sit in a ring of four rows, so a source row needed by several output rows is
   weighed once. Requires a source of at least 4 x 4, which resampleGray8 checks before the call. */
static int resample_bicubic_rows(const unsigned char *src, unsigned char *dst, int srcWidth, int srcHeight,
                                 int dstWidth, int dstHeight, int step_x, int step_y)
{
    CubicTaps *columns = (CubicTaps *)malloc((size_t)dstWidth * sizeof(CubicTaps));
    CubicTaps *rows = (CubicTaps *)malloc((size_t)dstHeight * sizeof(CubicTaps));
    int *sums = (int *)malloc((size_t)dstWidth * 4 * sizeof(int));
    /* Minus one is no source row, so the first use of each slot fills it. */
    int held[4] = {-1, -1, -1, -1}; /* source row whose sums each slot holds */
    int r, j;

    /* Any of the three may be missing, and free accepts null, so all are released together.
       Nothing has been written to dst yet when the caller falls back to single samples. */
    if (!columns || !rows || !sums) {
        free(columns);
        free(rows);
        free(sums);
        return 0;
    }
    column_taps(columns, dstWidth, step_x, srcWidth);
    column_taps(rows, dstHeight, step_y, srcHeight);
    for (r = 0; r < dstHeight; ++r) {
        const int *slot[4];
        for (j = 0; j < 4; ++j) {
            const int source = rows[r].first + j;
            /* Four consecutive rows have four different values of source & 3, so they never share
               a slot. Rows 5 to 8 take slots 1, 2, 3, 0; if the next output row needs 6 to 9, row
               9 replaces row 5 in slot 1 and the other three are reused. */
            int *s = sums + (size_t)(source & 3) * (size_t)dstWidth;
            /* When enlarging, neighbouring output rows often need the same four source rows and
               nothing is weighed again. When reducing strongly all four may be new, and skipped
               source rows are never weighed. */
            if (held[source & 3] != source) {
                weigh_row(src + (int64_t)source * srcWidth, columns, dstWidth, s);
                held[source & 3] = source;
            }
            /* Puts the rows back into tap order, since the ring order rotates while rows[r].w runs
               from top to bottom. */
            slot[j] = s;
        }
        combine_rows(slot[0], slot[1], slot[2], slot[3], rows[r].w, dstWidth, dst + (int64_t)r * dstWidth);
    }
    free(columns);
    free(rows);
    free(sums);
    return 1;
}

/* Returns 1 once dst is filled, and 0 with dst untouched for null pointers, sizes of zero or less,
   or a source side above 0x1FFFFF. dst needs dstWidth x dstHeight bytes and must not overlap src,
   which is still read after output rows have been written. Any method other than
   GRAY_RESAMPLE_BICUBIC is bilinear. */
int resampleGray8(const unsigned char *src, unsigned char *dst, int srcWidth, int srcHeight, int dstWidth,
                  int dstHeight, int method)
{
    int64_t step_x, step_y;
    int r, c, x, y;

    if (!src || !dst || srcWidth <= 0 || srcHeight <= 0 || dstWidth <= 0 || dstHeight <= 0)
        return 0;
    /* Positions are ints in 1/1024 pixel. */
    if (srcWidth > 0x1FFFFF || srcHeight > 0x1FFFFF)
        return 0;
    /* The step is rounded down, and output column c samples at c x step_x, counted from the left
       edge without a half-pixel shift. Going from 640 to 480 columns gives 655360 / 480 = 1365, so
       column 1 samples pixel 1 with fraction 341. */
    step_x = (int64_t)srcWidth * 1024 / dstWidth;
    step_y = (int64_t)srcHeight * 1024 / dstHeight;
    if (method == GRAY_RESAMPLE_BICUBIC && srcWidth >= 4 && srcHeight >= 4
        && resample_bicubic_rows(src, dst, srcWidth, srcHeight, dstWidth, dstHeight, (int)step_x, (int)step_y))
        return 1;
    /* Reached for bilinear, for bicubic sources narrower or lower than four pixels, and when the
       scratch memory was refused. */
    y = 0;
    for (r = 0; r < dstHeight; ++r) {
        unsigned char *out = dst + (int64_t)r * dstWidth;
        x = 0;
        if (method == GRAY_RESAMPLE_BICUBIC) {
            for (c = 0; c < dstWidth; ++c, x += (int)step_x)
                out[c] = (unsigned char)bicubicSampleGray8(x, y, src, srcWidth, srcHeight);
        } else {
            for (c = 0; c < dstWidth; ++c, x += (int)step_x)
                out[c] = (unsigned char)bilinearSampleGray8(x, y, src, srcWidth, srcHeight);
        }
        /* Stays within int even after the last row, as dstHeight steps add up to at most srcHeight
           x 1024. */
        y += (int)step_y;
    }
    return 1;
}

/* One interior row: columns 1 to columns - 2. */
static GRAY_VECTOR_CLONES void sharpen_row(const unsigned char *p, int columns, int strength, unsigned char *out)
{
    /* Reads the rows before and after p, so it must not be called for the first or last row of the
       image. */
    const unsigned char *above = p - columns, *below = p + columns;
    int c;
    for (c = 1; c < columns - 1; ++c) {
        /* Eight times the pixel less its eight neighbours: 0 on flat ground, positive where the
           pixel is brighter than its surroundings, and at most 2040 in magnitude. */
        const int laplace = 8 * p[c] - (above[c - 1] + above[c] + above[c + 1] + p[c - 1] + p[c + 1] + below[c - 1]
                                        + below[c] + below[c + 1]);
        /* 114 / 1024 is about one ninth. A shift alone rounds negative values down, so 1024 is
           added first to bring them toward zero: 10 gives 1 and -10 gives -1, where the bare shift
           would give -2. */
        int d = laplace >= 0 ? (114 * laplace) >> 10 : (114 * laplace + 1024) >> 10;
        int v;
        /* Limits the correction before strength is applied, so a hard edge does not produce an
           extreme halo: the largest laplace, 2040, gives 227 and is cut to 64. */
        d = d < -64 ? -64 : (d > 64 ? 64 : d);
        /* Strength is in 1/256. A pixel of 100 among neighbours of 90 has laplace 80 and d = 8; at
           strength 128 it gains 4 and becomes 104. */
        v = p[c] + ((d * strength) >> 8);
        v = v < 0 ? 0 : v;
        out[c] = (unsigned char)(v > 255 ? 255 : v);
    }
}

/* Sharpens every pixel that has eight neighbours. Null pointers or sizes of zero or less leave dst
   unwritten. dst must not overlap src, because each row is computed from the unsharpened row above
   it and from the pixel to its left. */
int sharpenGray8(const unsigned char *src, int rows, int columns, int strength, unsigned char *dst)
{
    int r;

    if (!src || !dst || rows <= 0 || columns <= 0)
        return 0;
    /* At strength 0 each correction is 0, so the image is copied unchanged. */
    strength = clamp_int(strength, 0, GRAY_SHARPEN_MAX_STRENGTH);
    for (r = 0; r < rows; ++r) {
        const unsigned char *p = src + (int64_t)r * columns;
        unsigned char *out = dst + (int64_t)r * columns;
        /* The border rows and columns are copied. */
        if (r == 0 || r == rows - 1) {
            memcpy(out, p, (size_t)columns);
            continue;
        }
        /* The outer columns lack neighbours on one side and sharpen_row skips them, so they are
           set here. With a single column both lines write the same byte and sharpen_row has
           nothing to do. */
        out[0] = p[0];
        out[columns - 1] = p[columns - 1];
        sharpen_row(p, columns, strength, out);
    }
    return 0;
}
