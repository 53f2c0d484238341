"""Which script paints which picture, what it reads, and whether it still
paints the committed PNG.

One row a script, in dependency order: a row comes after every row that
paints a PNG it reads. `pictures` are the manifests' picture names the
script writes a PNG for (it writes all of them in one run); `reads` are
the other PNGs it reads, as family/file.png. `record` marks a script that
no longer paints its committed PNGs byte for byte: the PNG is the source,
the script is kept to show how it was made, and a repaint of all leaves it
alone. `reads` may be `EVERY`: the script compares its picture with every
other picture of the game, so it runs after every other row. A picture a
row reads before the row that paints it runs (two scripts whose figures
refer to each other) is listed under `committed`: it is read as committed.
`minutes` is roughly how long it runs on one core: the entry starts first
the scripts on the longest chain of minutes (a long script and the
scripts it waits for). Each script counts as one job, though the
fieldstone walls lay out both walls in two processes for part of their
run: the cores are then shared for a while rather than one left idle for
the rest of it.
"""
from __future__ import annotations

from dataclasses import dataclass

EVERY = ("every picture",)
REPRODUCIBLE = "reproducible"
RECORD = "record"


@dataclass(frozen=True)
class Row:
    script: str
    pictures: tuple
    reads: tuple = ()
    state: str = REPRODUCIBLE
    committed: tuple = ()
    minutes: float = 0
    note: str = ""


def row(script, pictures, reads=(), state=REPRODUCIBLE, committed=(), minutes=0, note=""):
    return Row(script, tuple(pictures), tuple(reads), state, tuple(committed), minutes, note)


ROWS = [
    # outdoors
    row("paint_trees", ["draw_tree", "draw_tree2", "draw_tree3"]),
    row("paint_plants", ["draw_plant1", "draw_grass2", "draw_grass1"]),
    row("paint_cliffs", ["draw_cliff3", "draw_cliff4"], ["plant/plant1.png", "grass/grass2.png"], minutes=0.7),
    row("paint_coast", ["draw_coast1", "draw_coastright1"], state=RECORD, minutes=17,
        note="a fresh run paints other PNGs and misses two water tile counts; the water was annealed "
             "again from the PNGs (repaint(again=True)) after a change; two rock tile cells were then "
             "traded by hand (0x0423 at tile (63,7), 0x0843 at tile (37,0)) so the bank's foot holds "
             "more 0x0843 than 0x0423"),
    # floor and wall tiles
    row("paint_tile2_edges", ["draw_tile2right"]),
    row("paint_tile2", ["draw_tile2"]),
    row("paint_tile1", ["draw_tile1"]),
    row("paint_tile3", ["draw_tile3"]),
    row("paint_tile3_stairs", ["draw_tile3stairs"]),
    row("paint_tile4", ["draw_tile4"]),
    row("paint_tile4_stairs", ["draw_tile4stairs"]),
    row("paint_tile4_corner", ["draw_tile4leftupcorner"]),
    row("paint_tile5", ["draw_tile5", "draw_tile5leftupcorner"]),
    row("paint_tile5_door", ["draw_tile5rightdoor"]),
    # doors and stairs
    row("paint_gnome_door", ["draw_gnome_door", "draw_cave2"]),
    row("paint_cave1", ["draw_cave1"]),
    row("paint_door2", ["draw_door2"]),
    row("paint_stairs1", ["draw_stairs1"]),
    row("paint_stairs", ["draw_stairs", "draw_stairs2"]),
    row("paint_stairsdown", ["draw_stairsdown"], ["stairs/stairs.png"]),
    # buildings
    row("paint_tower", ["draw_tower1"], ["tiles/tile5rightdoor.png"]),
    row("paint_wizardhouse", ["draw_wizardhouse1"], ["tower/tower1.png"]),
    row("paint_house1", ["draw_house1"]),
    row("paint_house2", ["draw_house2"], minutes=3.5),
    row("paint_house2_east", ["draw_house2_east"], ["house/house2.png"], state=RECORD,
        note="painted in several runs, each going on from the one before, with hand folds between,"
             " and a last hand edit trading the colours of 31 pixels for the named doorway run, the plinth joint"
             " and the example colours"),
    row("paint_house3", ["draw_house3"], minutes=3),
    row("paint_house4", ["draw_house4"], ["house/house3.png"]),
    row("paint_house5", ["draw_house5"], ["house/house3.png"]),
    row("paint_house6", ["draw_house6"]),
    row("paint_fairystatue", ["draw_fairystatue"]),
    # house walls
    row("paint_wall_north", ["draw_housewallnorth1", "draw_wallleftcorner1"]),
    row("paint_wall_corner", ["draw_housewallrightcorner1", "draw_housewallleftcorner1"]),
    row("paint_wall_stone", ["draw_wall1"]),
    row("paint_wall_posts", ["draw_housewallwest1"],
        [f"walls/{png}.png" for png in ("housewallnorth1", "wallleftcorner1", "housewallrightcorner1",
                                        "housewallleftcorner1")]),
    row("paint_wall_beam", ["draw_housewallsouth1"], ["walls/housewallnorth1.png"]),
    row("paint_wall_lower", ["draw_housewallleftlowercorner", "draw_housewallrightlowercorner"],
        [f"walls/{png}.png" for png in ("housewallnorth1", "wallleftcorner1", "housewallrightcorner1",
                                        "housewallleftcorner1", "wall1", "housewallwest1", "housewallsouth1")],
        committed=["walls/housewallleftcorner2.png", "walls/housewallrightcorner2.png"]),
    # the fieldstone walls break blocks that recur in the other stone pictures
    row("paint_fieldstone", ["draw_cliff1", "draw_cliff2"],
        ["tiles/tile2.png", "cliff/cliff3.png", "cliff/cliff4.png", "tiles/tile1.png", "tiles/tile2right.png",
         "tiles/tile3.png", "tiles/tile3stairs.png", "doors/cave1.png", "doors/cave2.png", "doors/door2.png",
         "doors/gnome_door.png", "walls/wall1.png"], minutes=7),
    # furniture
    row("paint_table3", ["draw_table3"]),
    row("paint_table5", ["draw_table5"], ["furniture/table3.png"], minutes=1),
    row("paint_table6", ["draw_table6"], ["furniture/table3.png"]),
    row("paint_table1", ["draw_table1"], ["furniture/table3.png"]),
    row("paint_bench_and_bar", ["draw_table2", "draw_bar"], ["furniture/table1.png"]),
    row("paint_chairs", ["draw_chair1", "draw_chair2", "draw_chairup1"]),
    row("paint_beds", ["draw_bed1", "draw_bed2"]),
    row("paint_fireplaces", ["draw_fireplacebig", "draw_fireplace"]),
    # creatures, people and items
    row("paint_hero", ["draw_elf_south", "draw_elf_north", "draw_elf_east", "draw_elf_west",
                       "draw_elf_north_sword", "draw_elf_east_sword", "draw_elf_south_sword",
                       "draw_elf_west_sword"]),
    row("paint_fairies", ["draw_fairyblue1", "draw_fairyblue2", "draw_fairygreen1", "draw_fairygreen2",
                          "draw_brownie1"]),
    row("paint_gnomes", ["draw_gnome1", "draw_greengnome1", "draw_bartendergnome1", "draw_redfatgnome1",
                         "draw_gnomewizard1"]),
    row("paint_kobolds", ["draw_koboldwizard1", "draw_koboldwizard3", "draw_kobold1", "draw_kobold1_spear"]),
    row("paint_troll", ["draw_troll1", "draw_troll2", "draw_troll3"]),
    row("paint_creatures", ["draw_ghost1", "draw_ooze1", "draw_skeleton1"]),
    row("paint_bag_and_chest", ["draw_chest1", "draw_bag1"]),
    # the corner joint's likeness bounds hold against every picture of the game
    row("paint_wall_joint", ["draw_housewallleftcorner2"], EVERY, minutes=1),
]
