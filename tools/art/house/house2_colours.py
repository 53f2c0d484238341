"""Colour targets of the timber house front (draw_house2): for each part
of a band of rows, the commonest colours and their counts; the families of
colours with their sizes; and the picture's coarse map of colour classes
(one character for each 2 x 2 block)."""

# (part letters, x0, x1, y0, y1, [(colour, pixels), ...] commonest first,
#  optional colour rule)
LISTED = [
    ('L', 0, 33, 0, 12, [(0x31d1, 34), (0x35f2, 27), (0x2db0, 26), (0x3613, 26), (0x3a34, 24)]),
    ('P', 34, 44, 0, 12, [(0x3635, 13), (0x1d4d, 5), (0x3214, 5), (0x3a55, 5), (0x214d, 4)]),
    ('r', 45, 103, 0, 12, [(0x3214, 42), (0x2df3, 32), (0x29d2, 20), (0x194f, 19), (0x1d70, 19), (0x3635, 19)]),
    ('C', 65, 80, 0, 12, [(0x3635, 8), (0x3214, 7), (0x2df3, 6), (0x110c, 5)]),
    ('Q', 104, 112, 0, 12, [(0x194e, 9), (0x194f, 6), (0x10ea, 5)]),
    ('R', 113, 145, 0, 12, [(0x256e, 36), (0x298f, 32), (0x258f, 27), (0x216e, 22), (0x214d, 21)]),
    ('L', 0, 34, 13, 23, [(0x31d1, 36), (0x35f2, 34), (0x3613, 30), (0x2db0, 21), (0x3a13, 17)]),
    ('P', 33, 45, 13, 21, [(0x1d4d, 4), (0x216e, 3), (0x1d70, 3), (0x2191, 3), (0x10a6, 3)]),
    ('rC', 44, 104, 13, 16, [(0x194e, 14), (0x152e, 13), (0x152d, 8), (0x1d70, 8), (0x0487, 8)]),
    ('Q', 105, 113, 13, 21, [(0x10ea, 4), (0x150c, 3)]),
    ('R', 112, 145, 13, 23, [(0x298f, 40), (0x256e, 30), (0x2db0, 28), (0x216e, 22), (0x258f, 18)]),
    ('HFGUV', 23, 121, 16, 23, [(0x150b, 14), (0x10ea, 11), (0x192c, 10), (0x152e, 8), (0x1d4d, 7)]),
    ('eszw', 32, 112, 15, 23, [(0x1ce7, 39), (0x294a, 35), (0x2d6b, 31), (0x2529, 30), (0x18c6, 24)]),
    ('L', 0, 20, 24, 33, [(0x35f2, 19), (0x3613, 15), (0x31d1, 14), (0x298f, 13), (0x31f2, 12)]),
    ('F', 14, 33, 24, 33, [(0x1d4d, 5), (0x10a7, 5), (0x10c8, 4), (0x1d4e, 4), (0x14e9, 4)]),
    ('e', 18, 44, 24, 33, [(0x18c6, 40), (0x2529, 22), (0x2108, 18), (0x14a5, 18), (0x294a, 17)]),
    ('U', 44, 52, 24, 33, [(0x152d, 5), (0x152e, 5), (0x150c, 4), (0x110c, 4)]),
    ('s', 51, 92, 24, 26, [(0x294a, 17), (0x2108, 14), (0x2529, 12), (0x2d6b, 8), (0x18c6, 7)]),
    ('n', 53, 93, 26, 32, [(0x152d, 37), (0x150c, 28), (0x110c, 16), (0x150b, 10), (0x10ea, 9)]),
    ('w', 52, 91, 33, 33, [(0x2108, 14), (0x1ce7, 5), (0x2529, 4)]),
    ('V', 92, 101, 24, 33, [(0x192d, 6), (0x150b, 4), (0x150c, 4), (0x152c, 3)]),
    ('z', 99, 121, 24, 33, [(0x2d6b, 51), (0x294a, 35), (0x318c, 18), (0x2529, 16), (0x35ad, 4)]),
    ('G', 113, 127, 24, 33, [(0x14c7, 4), (0x152d, 4), (0x192d, 3)]),
    ('R', 122, 145, 24, 33, [(0x298f, 19), (0x2db0, 18), (0x258f, 16), (0x1d4d, 10), (0x150b, 9)]),
    ('K', 32, 113, 33, 33, [(0x190b, 4), (0x1d4d, 2), (0x192c, 2)]),
    ('Ly', 0, 11, 34, 44, [(0x35f2, 7), (0x3a13, 6), (0x3613, 6), (0x150b, 4), (0x190b, 4)]),
    ('RY', 134, 145, 34, 44, [(0x298f, 9), (0x150b, 7), (0x10ea, 5), (0x256e, 4), (0x31d1, 4)]),
    ('c', 12, 133, 34, 41, [(0x110c, 46), (0x10eb, 36), (0x0ceb, 31), (0x0cc9, 29), (0x10ea, 24)]),
    ('K', 30, 114, 34, 43, [(0x110c, 14), (0x152d, 12), (0x216f, 9), (0x150c, 9), (0x1d6f, 9)]),
    ('eszw', 0, 149, 34, 44, [(0x294a, 11), (0x2d4a, 4), (0x254b, 4), (0x2d6b, 4), (0x10a6, 4)]),
    ('p', 32, 112, 44, 44, [(0x0ca7, 3), (0x0023, 2), (0x0464, 2)]),
    ('moO', 12, 134, 42, 44, [(0x18c6, 19), (0x1084, 14), (0x14a5, 12), (0x0c63, 8), (0x1ce7, 7)]),
    ('A', 51, 95, 43, 44, [(0x0ca6, 2), (0x08a8, 2), (0x10a7, 2), (0x0cca, 2), (0x14c8, 2)]),
    ('a', 51, 95, 42, 44, [(0x14a5, 6), (0x0022, 5), (0x0842, 5), (0x10a6, 5), (0x318c, 5), (0x294a, 5)]),
    ('L', 7, 10, 45, 46, [(0x3214, 1), (0x3615, 1), (0x3215, 1), (0x110d, 1), (0x1d4e, 1), (0x152d, 1), (0x192d, 1)]),
    ('R', 135, 139, 45, 48, [(0x10a7, 2), (0x0865, 2)]),
    ('m', 6, 49, 45, 57, [(0x14a5, 72), (0x18c6, 54), (0x1084, 42), (0x1ce7, 32), (0x0c63, 23)]),
    ('p', 32, 39, 45, 57, [(0x0cc9, 8), (0x0cca, 7), (0x10ea, 6), (0x0cea, 5), (0x110c, 5)]),
    ('A', 46, 100, 45, 57, [(0x10ea, 7), (0x0ca7, 5), (0x0ceb, 5), (0x08a7, 5), (0x10eb, 5)]),
    ('alk', 48, 98, 45, 57, [(0x2529, 55), (0x294a, 55), (0x2108, 48), (0x2d6b, 35), (0x1ce7, 22), (0x318c, 20)]),
    ('d', 58, 83, 49, 57, [(0x0421, 179), (0x0842, 1)]),
    ('p', 105, 113, 45, 57, [(0x110c, 10), (0x152d, 8), (0x10eb, 5), (0x0cca, 4), (0x0487, 4), (0x150c, 4)]),
    ('m', 96, 136, 45, 57, [(0x2108, 46), (0x14a5, 44), (0x1084, 39), (0x18c6, 39), (0x1ce7, 32)]),
    ('m', 18, 48, 58, 71, [(0x18c6, 38), (0x14a5, 29), (0x1ce7, 28), (0x2108, 27), (0x2529, 17)]),
    ('x', 39, 45, 58, 67, [(0x0842, 11), (0x0c63, 11), (0x0421, 7), (0x1084, 6), (0x0422, 5)]),
    ('pAi', 0, 149, 58, 71, [(0x0cc9, 21), (0x0cca, 17), (0x10ea, 16), (0x0486, 14), (0x0886, 13), (0x08a8, 13)], 'r >= b + 3'),
    ('l', 48, 59, 58, 71, [(0x2108, 35), (0x2529, 28), (0x294a, 12), (0x1ce7, 9), (0x18c6, 7)]),
    ('d', 58, 84, 58, 71, [(0x0421, 348), (0x0442, 1), (0x0842, 1)]),
    ('k', 83, 97, 58, 71, [(0x2529, 42), (0x294a, 42), (0x2108, 32), (0x2d6b, 23), (0x1ce7, 8)]),
    ('X', 100, 106, 58, 66, [(0x1084, 16), (0x0c63, 11), (0x14a5, 8)]),
    ('m', 98, 128, 58, 71, [(0x18c6, 41), (0x1ce7, 37), (0x14a5, 24), (0x2529, 21), (0x2108, 21)]),
    ('m', 21, 47, 72, 81, [(0x1084, 45), (0x14a5, 35), (0x0c63, 35), (0x18c6, 29), (0x1ce7, 15)]),
    ('l', 48, 58, 72, 79, [(0x14a5, 16), (0x2108, 11), (0x1084, 8), (0x18c6, 8), (0x294a, 8)]),
    ('d', 59, 84, 72, 79, [(0x0421, 130), (0x1084, 18), (0x14a5, 13), (0x18c6, 12), (0x0c63, 10)]),
    ('k', 85, 96, 72, 79, [(0x294a, 15), (0x1084, 12), (0x2529, 11), (0x2108, 11), (0x1ce7, 10)]),
    ('m', 97, 125, 72, 79, [(0x0c63, 45), (0x14a5, 45), (0x1084, 31), (0x18c6, 23), (0x0842, 20)]),
    ('h', 40, 106, 80, 91, [(0x2108, 171), (0x2529, 131), (0x1ce7, 111), (0x18c6, 83), (0x0c63, 57)]),
    ('alkoO', 47, 98, 43, 79, [(0x2108, 141), (0x2529, 141), (0x294a, 137), (0x2d6b, 73), (0x1ce7, 59), (0x18c6, 44), (0x14a5, 39), (0x318c, 35), (0x1084, 35), (0x0c63, 27)]),
]

CLASS_MAP = """
...........................................................................
..ttttbttttbttttt.ttb.o.tttttbbbttbtttbbbbbbbbbbbbbbttbbbbbbbbtbbbbbbbbbb..
.tttttttttttttttttttbbbbbbttttttttbtttbtbtttttttttttttbbbtbtbbbbbbbbtbbb...
.tbtttttttttttttttttbbbbbtttttttttbtttbtbbttttttttttttbbbtbbbbbtbbtbtbbbt..
tttttbtttttttttttttbbbbbbtttbbttttttttbtbbtbbbtttbbbttbbbbbbtbbbbtbtbbttt..
ottttttttttttttttttbbbbbbbbbbbbbbbttttbbbbbbbbbbbbbbtbbbbbtbtbbbttbbbtttb..
ottttttttttttttttbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbgbbbbtbtbbbbtbbbbtbb...
otbttttttttttttttbbbkgbbbbbbbbbbbbbbbbbbobbbbbbbbbbogtbbbttbbttttbbbtttbt..
tttttttttttttttbgbbbgobbbbbbbbbGGgkbbbbgGGbbbbbbbbbGGtbbbbbtttbbbtbtbbttt..
ottttttttttttttbbkbbgbbbbbbbgbGGGgGgggggGGGgGGbbbbbGGbbgkbbbtbbtttbbbtttb..
ogbttttbttttbbbbggbbggbbbbbGGGgGGGgGGgggGGggGGbbbbbGGbbGgtbbbbbbtbbbtttb...
otttttttttttbbbbbggggGbbbbGGggGGGggGGGGGgGGGgGGbbbgGGGGGGtbbbbttbbtbtbbbt..
ttttttttttbbbbbbgggggGbbboggGGgGGGGgGgGGgGGGGGbGbbGGGGGGGbbkbbbbbtttbbtbt..
gtttttttttbbbgbbgggGGGbbbbbGGbbbbbbbbbbbbbbbbbbbbbgGGGGGGbbg.bbbbtbtbtbtb..
otttttbtbbbbggggggGGGGbbbbbbbbbbbbbbbbbbbbbbbbbbbbgGGGGGGGGGobbbtbbbttbbb..
btttttttbbbtbgggggGGGGbbbbbbbbbbbbbbbbbbbbbbbbbbbbgGGGGGGGGGGbbbbbbbtbbbt..
tttttttbbgbbggggbbbGGGbbbbggggGGGGgGGGgbggGobobbbbbGbGGGbGGGGbbobbbbbbtb...
tttttbbbbgbbgtbbbbbbbbbbbbbGGGGGGbGbGGGbGGGbbbbbbbbbtbbbbbbttbbbtbbbbtttb..
.tttbbbbbgobbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbttbbtbbbbbbbbbgbbtbtb..
.tbbbbbtbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbobbbbb..
ttbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbgbbbbbbbbbbbbbbbbbbbbbbbtbbbb..
.bbbtbgggggggggbbbbbbbbgkkkkgggggkkkgokggkgGgobggkggbbbbbggoogggggGgtbbb...
..bttbGgggggggggbbbbkggggbbGGGgggbbggbbGGGGGgGbbggggobbbbgggggGggGGGbb.....
....bgGgGggggggggbbbggggbbGGGgGGGGgGGgbgGGGgggobbggggbbbbgggGGGGGGGGbb.....
.....ggGgGgggggggbbbggggbbGgGGGGkkkkkGkgGGGGGgGGbbggggbbbggggggggGGG.......
......GggGGgggggbbbbggggbgGGggGGkkkkkkkbGGGGGGGGbbggggbbbggggGgGGgk........
........ggGgggggbbbbgggbgGgGGkkkkkkkkkkkkGGGGGGkbbgggbbbbgggggGgG..........
........GGGkgggggbbbgggboGGgGgkkkkkkkkkkkkGGGGgGgbggbbbbbgggGgGGG..........
.........GgGgggggbbbkggbGGGGGkkkkkkkkkkkkkGGgGGGkbbggbbbbgggggGG...........
.........GgGkgggbbbbgggbGGGGGkkkkkkkkkkkkkGGGGGG.bbgggbbbkgggGGG...........
.........gggGGgggbbbkgkbbGGGGkkkkkkkkkkkkkGGGGGGGbgggbbbbgGgGGGG...........
..........gGgggkgbbbkk.bkGGGGkkkkkkkkkkkkkGGGGGGkbgggbbbbggggGgkk..........
.........Gggggggbbbb.k.bGGgGGkkkkkkkkkkkkkGGGGGGkbgggbbbkkgggggg...........
..........ggggGgbbbbkkkbgggGGkkkkkkkkkkkkkgGGGGGkbbgbbbbbggggggg...........
..........ggggggbbbbkbbbgggGGgkkkkkkkkkkkkGGGGGGkkbbbbbbbgggggg............
..........gGggGgggggggggggGGGokkkkkkkkkkkkoGGGGGGgggGgGGggggggg............
..........ggggggGgggggggggggggkkkkkkkkkkkkGGGGGG.gggggggggggggg............
...........ggkgggggggGggggggGkkkkkkkkkkkkkGGGgggggggggggggkgggg............
...........gggggggggkgggGggGggkkkkkkkkkkkkGggGggkggggkgggkggggk............
..........GgggkkgggggggggggGGgkgggggggggggggggGgGgggg....kkggg.............
...........GggGkk...gggggggggggGgggggggggggggggg.gggg......................
....................gGGGggkkgggggggggGGGGgggggkgggggg......................
....................gGGGGGGgkggggg.ggGgGGGGggggGggGGG......................
....................gGGGGGGGkGggggkggggGGGGGgGGGGGGGg......................
....................kGGGGGGGGgGGgGgggkGGGGGGGGGGGGGGg......................
.....................gkggggkggggGkggggGGGGGgkGggggGg.......................
...........................................................................
""".split()
