"""The design table of Zervane's content: every number a balance pass touches lives here.

make_content.py turns these tables into the content databases and the text files; change a
number here, run the generator, and commit the JSON it writes.
"""

# ---------------------------------------------------------------------------------------------
# Weapon classes (card types 6 to 19) and the translation key of each.
CLASS = {
    "Primitive": 6, "Precise": 7, "Heavy": 8, "Ethereal": 9, "Gun": 10, "Support": 11,
    "Unarmed": 12, "Blunt": 13, "Elemental": 14, "Tool": 15, "Blade": 16, "Explosive": 17,
    "Medical": 18, "Medieval": 19,
}
CLASS_TEXT = {
    "Primitive": "Txt_Type_Primitive", "Precise": "Txt_Type_Precise", "Heavy": "Txt_Type_Heavy",
    "Ethereal": "Txt_Type_Ethereal", "Gun": "Txt_Type_Gun", "Support": "Txt_Type_Support",
    "Unarmed": "Txt_Type_Unarmed", "Blunt": "Txt_Type_Blunt", "Elemental": "Txt_Stats_Name_Elemental",
    "Tool": "Txt_GameUI_Tool", "Blade": "Txt_Type_Blade", "Explosive": "Txt_Type_Explosive",
    "Medical": "Txt_Type_Medical", "Medieval": "Txt_Type_Medieval",
}

# The sixteen main stats: level-up name, values of tiers 1 to 4.
STATS = [
    # key                     name suffix         tier values
    ("stat_max_hp",           "MaxHP",            [3, 6, 9, 12]),
    ("stat_hp_regeneration",  "HPRegeneration",   [2, 3, 4, 5]),
    ("stat_lifesteal",        "LifeSteal",        [1, 2, 3, 4]),
    ("stat_percent_damage",   "Damage",           [5, 8, 12, 16]),
    ("stat_melee_damage",     "MeleeDamage",      [2, 3, 4, 6]),
    ("stat_ranged_damage",    "RangedDamage",     [1, 2, 3, 5]),
    ("stat_elemental_damage", "ElementalDamage",  [1, 2, 3, 5]),
    ("stat_attack_speed",     "AttackSpeed",      [5, 10, 15, 20]),
    ("stat_crit_chance",      "CritChance",       [3, 5, 7, 9]),
    ("stat_engineering",      "Engineering",      [2, 3, 4, 6]),
    ("stat_range",            "Range",            [20, 35, 50, 70]),
    ("stat_armor",            "Armor",            [1, 2, 3, 4]),
    ("stat_dodge",            "Dodge",            [3, 5, 7, 9]),
    ("stat_speed",            "Speed",            [3, 5, 7, 9]),
    ("stat_luck",             "Luck",             [5, 10, 15, 20]),
    ("stat_harvesting",       "Harvesting",       [5, 8, 10, 12]),
]

# ---------------------------------------------------------------------------------------------
# Weapons. One entry per weapon; each list holds the values of tiers 1 to 4.
# Tier prices grow about 2x, 3.7x and 6.8x the first: a tier-2 copy costs a little more than two
# tier-1 copies combined, so buying and merging stays the cheap road to a tier.
SHOOT, THRUST, SWEEP = 0, 1, 2
WEAPONS = [
    dict(name="Cudgel", sounds=["Sounds/Weapons/Swing_1", "Sounds/Weapons/Swing_2", "Sounds/Weapons/Swing_3"], en="Knotwood Cudgel", zh="棘木短棍", classes=["Primitive"], attack=SWEEP,
         sprite="sprites/weapons/primitive_club.png", price=[12, 25, 46, 84], unlocked=True,
         damage=[8, 12, 18, 27], cooldown=[56, 53, 50, 46], range=150, knockback=12, crit=[0.03] * 4,
         scaling=[("stat_melee_damage", [1.0, 1.0, 1.2, 1.4])]),
    dict(name="Crossbow", sounds=["Sounds/Weapons/Crossbow_1", "Sounds/Weapons/Crossbow_2"], en="Falconer Crossbow", zh="隼翼弩", classes=["Precise"], attack=SHOOT,
         sprite="sprites/weapons/precise_crossbow.png", price=[16, 33, 60, 110], unlocked=True,
         damage=[7, 11, 17, 25], cooldown=[62, 58, 54, 50], range=520, knockback=0,
         crit=[0.1, 0.13, 0.16, 0.2], crit_damage=2.0, piercing=[1, 1, 2, 3],
         projectile="Prefabs/Projectiles/Arrow", scaling=[("stat_ranged_damage", [1.0] * 4)]),
    dict(name="Greatsword", sounds=["Sounds/Weapons/SwingHeavy_1", "Sounds/Weapons/SwingHeavy_2"], en="Rampart Greatsword", zh="壁垒巨剑", classes=["Heavy", "Blade"], attack=SWEEP,
         sprite="sprites/weapons/heavy_greatsword.png", price=[20, 41, 75, 138], unlocked=True,
         damage=[18, 28, 42, 63], cooldown=[96, 91, 86, 80], range=185, knockback=20, crit=[0.03] * 4,
         scaling=[("stat_melee_damage", [1.5, 1.7, 2.0, 2.4])]),
    dict(name="Staff", sounds=["Sounds/Weapons/Staff_1", "Sounds/Weapons/Staff_2"], en="Moonlit Staff", zh="月辉法杖", classes=["Ethereal"], attack=SHOOT,
         sprite="sprites/weapons/ethereal_staff.png", price=[15, 31, 57, 104], unlocked=True,
         damage=[6, 9, 14, 21], cooldown=[46, 43, 40, 36], range=430, knockback=0, crit=[0.05] * 4,
         bounce=[1, 1, 2, 2], projectile="Prefabs/Projectiles/MagicOrb",
         scaling=[("stat_elemental_damage", [0.8, 0.9, 1.0, 1.2]), ("stat_luck", [0.05] * 4)]),
    dict(name="Pistol", sounds=["Sounds/Weapons/Pistol_1", "Sounds/Weapons/Pistol_2"], en="Copper Pistol", zh="铜管手枪", classes=["Gun"], attack=SHOOT,
         sprite="sprites/weapons/gun_pistol.png", price=[14, 29, 53, 98], unlocked=True,
         damage=[9, 13, 19, 28], cooldown=[50, 46, 42, 38], range=460, knockback=5, crit=[0.05] * 4,
         piercing=[0, 0, 1, 1], projectile="Prefabs/Projectiles/Bullet",
         scaling=[("stat_ranged_damage", [1.0] * 4)]),
    dict(name="Buckler", sounds=["Sounds/Weapons/Swing_1", "Sounds/Weapons/Swing_2", "Sounds/Weapons/Swing_3"], en="Oath Buckler", zh="誓约圆盾", classes=["Support"], attack=THRUST,
         sprite="sprites/weapons/support_shield.png", price=[14, 29, 53, 98], unlocked=True,
         damage=[5, 8, 11, 16], cooldown=[60, 58, 56, 52], range=120, knockback=28, crit=[0.03] * 4,
         scaling=[("stat_armor", [1.0, 1.5, 2.0, 2.5]), ("stat_melee_damage", [0.5] * 4)],
         effects=[("stat_armor", [1, 2, 3, 4])]),
    dict(name="Mitt", sounds=["Sounds/Weapons/Punch_1", "Sounds/Weapons/Punch_2"], en="Brawler's Mitt", zh="拳斗手套", classes=["Unarmed"], attack=THRUST,
         sprite="sprites/weapons/unarmed_glove.png", price=[10, 21, 40, 74], unlocked=True,
         damage=[4, 6, 9, 13], cooldown=[24, 22, 20, 18], range=110, knockback=6, crit=[0.05] * 4,
         scaling=[("stat_melee_damage", [0.6, 0.7, 0.8, 1.0])], effects=[("stat_dodge", [1, 2, 3, 4])]),
    dict(name="Hammer", sounds=["Sounds/Weapons/SwingHeavy_1", "Sounds/Weapons/SwingHeavy_2"], en="Quarry Hammer", zh="采石重锤", classes=["Blunt", "Heavy"], attack=SWEEP,
         sprite="sprites/weapons/blunt_hammer.png", price=[18, 37, 68, 125], unlocked=True,
         damage=[14, 21, 31, 46], cooldown=[82, 78, 74, 68], range=160, knockback=32, crit=[0.03] * 4,
         scaling=[("stat_melee_damage", [1.2, 1.4, 1.6, 2.0])]),
    dict(name="EmberWand", sounds=["Sounds/Weapons/Wand_1", "Sounds/Weapons/Wand_2"], en="Ember Wand", zh="余烬魔杖", classes=["Elemental"], attack=SHOOT,
         sprite="sprites/weapons/elemental_wand.png", price=[14, 29, 53, 98], unlocked=True,
         damage=[3, 5, 7, 10], cooldown=[52, 48, 44, 40], range=390, knockback=0, crit=[0.03] * 4,
         projectile="Prefabs/Projectiles/Fireball", scaling=[("stat_elemental_damage", [1.0] * 4)],
         burning=dict(chance=1.0, damage=[3, 5, 8, 12], duration=[3, 3, 4, 4])),
    dict(name="Wrench", sounds=["Sounds/Weapons/Swing_1", "Sounds/Weapons/Swing_2", "Sounds/Weapons/Swing_3"], en="Rustbolt Wrench", zh="锈栓扳手", classes=["Tool"], attack=THRUST,
         sprite="sprites/weapons/tool_wrench.png", price=[12, 25, 46, 84], unlocked=True,
         damage=[6, 9, 13, 19], cooldown=[56, 53, 50, 46], range=130, knockback=10, crit=[0.03] * 4,
         scaling=[("stat_engineering", [1.0, 1.2, 1.4, 1.7]), ("stat_melee_damage", [0.3] * 4)],
         effects=[("stat_engineering", [1, 2, 3, 4])]),
    dict(name="Sabre", sounds=["Sounds/Weapons/Swing_1", "Sounds/Weapons/Swing_2", "Sounds/Weapons/Swing_3"], en="Tidecut Sabre", zh="潮刃短剑", classes=["Blade"], attack=THRUST,
         sprite="sprites/weapons/blade_sword.png", price=[13, 27, 50, 92], unlocked=True,
         damage=[6, 9, 13, 19], cooldown=[38, 35, 32, 28], range=140, knockback=4,
         crit=[0.15, 0.18, 0.21, 0.25], crit_damage=1.8, lifesteal=[0.05, 0.07, 0.09, 0.12],
         scaling=[("stat_melee_damage", [0.8] * 4)]),
    dict(name="Mortar", sounds=["Sounds/Weapons/Launcher"], en="Thunder Mortar", zh="雷鸣臼炮", classes=["Explosive"], attack=SHOOT,
         sprite="sprites/weapons/explosive_launcher.png", price=[20, 41, 75, 138], unlocked=False,
         damage=[12, 18, 27, 40], cooldown=[102, 96, 90, 84], range=410, knockback=15, crit=[0.03] * 4,
         projectile="Prefabs/Projectiles/Grenade", scaling=[("stat_ranged_damage", [0.6, 0.7, 0.8, 1.0])],
         exploding=dict(chance=1.0, scale=[1.0, 1.1, 1.25, 1.4])),
    dict(name="Syringe", sounds=["Sounds/Weapons/Syringe"], en="Mender Syringe", zh="愈疗针筒", classes=["Medical"], attack=THRUST,
         sprite="sprites/weapons/medical_syringe.png", price=[14, 29, 53, 98], unlocked=False,
         damage=[4, 6, 9, 13], cooldown=[46, 43, 40, 36], range=120, knockback=0, crit=[0.03] * 4,
         lifesteal=[0.2, 0.25, 0.3, 0.4],
         scaling=[("stat_melee_damage", [0.5] * 4), ("stat_hp_regeneration", [0.5, 0.6, 0.8, 1.0])],
         effects=[("stat_hp_regeneration", [1, 2, 3, 4])]),
    dict(name="Pike", sounds=["Sounds/Weapons/Thrust_1", "Sounds/Weapons/Thrust_2"], en="Watchman's Pike", zh="守望长矛", classes=["Medieval", "Primitive"], attack=THRUST,
         sprite="sprites/weapons/medieval_spear.png", price=[15, 31, 57, 104], unlocked=True,
         damage=[10, 15, 22, 33], cooldown=[66, 62, 58, 54], range=230, knockback=8, crit=[0.05] * 4,
         scaling=[("stat_melee_damage", [1.0, 1.0, 1.2, 1.4])]),
    # Second weapons of the classes, so that every class bonus can come from two different
    # weapons; each carries one of the weapon rules.
    dict(name="Carbine", sounds=["Sounds/Weapons/Pistol_1", "Sounds/Weapons/Pistol_2"], en="Scatter Carbine", zh="散射卡宾枪", classes=["Gun", "Precise"], attack=SHOOT,
         sprite="sprites/weapons/gun_pistol.png", price=[17, 35, 64, 117], unlocked=True,
         damage=[6, 9, 14, 20], cooldown=[58, 54, 50, 46], range=420, knockback=3, crit=[0.06] * 4,
         projectile="Prefabs/Projectiles/Bullet", scaling=[("stat_ranged_damage", [0.8, 0.9, 1.0, 1.1])],
         markers=[("shards", [2, 2, 3, 3], [2, 3, 4, 6])]),
    dict(name="Scepter", sounds=["Sounds/Weapons/Staff_1", "Sounds/Weapons/Staff_2"], en="Rime Scepter", zh="霜纹权杖", classes=["Ethereal", "Elemental"], attack=SHOOT,
         sprite="sprites/weapons/ethereal_staff.png", price=[16, 33, 60, 110], unlocked=True,
         damage=[5, 8, 12, 18], cooldown=[50, 47, 44, 40], range=400, knockback=0, crit=[0.03] * 4,
         projectile="Prefabs/Projectiles/MagicOrb", scaling=[("stat_elemental_damage", [1.0, 1.1, 1.2, 1.4])],
         markers=[("slow_zone",)]),
    dict(name="Censer", sounds=["Sounds/Weapons/Swing_1", "Sounds/Weapons/Swing_2", "Sounds/Weapons/Swing_3"], en="Warden's Censer", zh="守护香炉", classes=["Medical", "Support"], attack=SWEEP,
         sprite="sprites/weapons/medical_syringe.png", price=[15, 31, 57, 104], unlocked=True,
         damage=[5, 8, 12, 17], cooldown=[64, 61, 58, 54], range=140, knockback=14, crit=[0.03] * 4,
         lifesteal=[0.08, 0.1, 0.12, 0.15],
         scaling=[("stat_hp_regeneration", [0.8, 1.0, 1.2, 1.5]), ("stat_armor", [0.5] * 4)],
         markers=[("note", "Txt_Effect_WeaponNote_Censer")]),
    dict(name="Knuckles", sounds=["Sounds/Weapons/Punch_1", "Sounds/Weapons/Punch_2"], en="Iron Knuckles", zh="铁指虎", classes=["Unarmed", "Blunt"], attack=THRUST,
         sprite="sprites/weapons/unarmed_glove.png", price=[12, 25, 46, 84], unlocked=True,
         damage=[5, 8, 11, 16], cooldown=[30, 28, 26, 23], range=110, knockback=10, crit=[0.05] * 4,
         scaling=[("stat_melee_damage", [0.8, 0.9, 1.0, 1.2])],
         markers=[("kills", "stat_max_hp", 1, [30, 25, 20, 15])]),
    dict(name="Launcher", sounds=["Sounds/Weapons/Launcher"], en="Rivet Launcher", zh="铆钉发射器", classes=["Tool", "Explosive"], attack=SHOOT,
         sprite="sprites/weapons/explosive_launcher.png", price=[18, 37, 68, 125], unlocked=True,
         damage=[8, 12, 18, 27], cooldown=[84, 80, 76, 70], range=380, knockback=12, crit=[0.03] * 4,
         projectile="Prefabs/Projectiles/Grenade",
         scaling=[("stat_engineering", [0.8, 1.0, 1.2, 1.4]), ("stat_ranged_damage", [0.4] * 4)],
         exploding=dict(chance=0.5, scale=[0.8, 0.9, 1.0, 1.1]), markers=[("bonus", "stat_engineering", [1, 1, 2, 3])]),
    dict(name="Halberd", sounds=["Sounds/Weapons/SwingHeavy_1", "Sounds/Weapons/SwingHeavy_2"], en="Gate Halberd", zh="城门长戟", classes=["Medieval"], attack=SWEEP,
         sprite="sprites/weapons/medieval_spear.png", price=[17, 35, 64, 117], unlocked=True,
         damage=[11, 17, 25, 37], cooldown=[74, 70, 66, 61], range=210, knockback=16, crit=[0.04] * 4,
         scaling=[("stat_melee_damage", [1.1, 1.2, 1.4, 1.7])], markers=[("stack", [2, 3, 4, 5], "Halberd")]),
]

# Out-of-run upgrades bought with diamonds: ten levels shared by every tier of a weapon.
WEAPON_UPGRADE_LEVELS = [
    # Damage, CoolDown (frames), CritChance
    (1, 0, 0.0), (0, 0, 0.01), (1, 0, 0.0), (0, -1, 0.0), (1, 0, 0.0),
    (0, 0, 0.01), (1, 0, 0.0), (0, -1, 0.0), (1, 0, 0.01), (2, -1, 0.0),
]

# Weapon-class set bonuses: the stat and its values for 2, 3, 4, 5 and 6 weapons of the class.
SET_BONUSES = {
    "Primitive": ("stat_max_hp", [2, 4, 6, 8, 10]),
    "Precise": ("stat_crit_chance", [3, 6, 9, 12, 15]),
    "Heavy": ("stat_percent_damage", [3, 6, 9, 12, 15]),
    "Ethereal": ("stat_dodge", [2, 4, 6, 8, 10]),
    "Gun": ("stat_range", [15, 30, 45, 60, 75]),
    "Support": ("stat_hp_regeneration", [1, 2, 3, 4, 5]),
    "Unarmed": ("stat_speed", [2, 4, 6, 8, 10]),
    "Blunt": ("stat_melee_damage", [1, 2, 3, 4, 5]),
    "Elemental": ("stat_elemental_damage", [1, 2, 3, 4, 5]),
    "Tool": ("stat_engineering", [1, 2, 3, 4, 5]),
    "Blade": ("stat_lifesteal", [1, 2, 3, 4, 5]),
    "Explosive": ("explosion_size", [5, 10, 15, 20, 25]),
    "Medical": ("consumable_heal", [1, 1, 2, 2, 3]),
    "Medieval": ("stat_armor", [1, 2, 3, 4, 5]),
}

# ---------------------------------------------------------------------------------------------
# Items. effects: (kind, fields) pairs; "stat" is a plain table change of Key by value.
# kind: None, "Unique" or ("Limited", copies).
ITEMS = [
    # ---- tier 1
    dict(name="LuckyPebble", en="Lucky Pebble", zh="幸运石子", tier=1, price=18, tags=["luck"],
         icon="sprites/pickups/diamond.png", effects=[("stat", "stat_luck", 8)]),
    dict(name="SturdyBoots", en="Sturdy Boots", zh="结实短靴", tier=1, price=16, tags=["speed"],
         icon="sprites/players/Player_Ranger.png", effects=[("stat", "stat_speed", 4)]),
    dict(name="FieldRations", en="Field Rations", zh="行军口粮", tier=1, price=17, tags=["hp"],
         icon="sprites/pickups/food.png", effects=[("stat", "stat_max_hp", 4)]),
    dict(name="Whetstone", en="Whetstone", zh="磨刀石", tier=1, price=20, tags=["melee"],
         icon="sprites/weapons/blade_sword.png",
         effects=[("stat", "stat_melee_damage", 2), ("stat", "stat_ranged_damage", -1)]),
    dict(name="Spyglass", en="Brass Spyglass", zh="黄铜望远镜", tier=1, price=18, tags=["ranged"],
         icon="sprites/weapons/precise_crossbow.png", effects=[("stat", "stat_range", 25)]),
    dict(name="HoneyJar", en="Honey Jar", zh="蜂蜜罐", tier=1, price=19, tags=["hp"],
         icon="sprites/pickups/food.png", effects=[("stat", "stat_hp_regeneration", 2)]),
    dict(name="RustyGear", en="Rusty Gear", zh="生锈齿轮", tier=1, price=18, tags=["engineering"],
         icon="sprites/structures/bot.png", effects=[("stat", "stat_engineering", 2)]),
    dict(name="TinBadge", en="Tin Badge", zh="锡制徽章", tier=1, price=20, tags=["armor"],
         icon="sprites/weapons/support_shield.png",
         effects=[("stat", "stat_armor", 1), ("stat", "stat_max_hp", 1)]),
    dict(name="FeatherCharm", en="Feather Charm", zh="羽毛护符", tier=1, price=19, tags=["speed"],
         icon="sprites/fx/particle_dot.png",
         effects=[("stat", "stat_dodge", 3), ("stat", "stat_max_hp", -1)]),
    dict(name="CopperMagnet", en="Copper Magnet", zh="铜磁铁", tier=1, price=15, tags=["economy"],
         icon="sprites/pickups/coin.png", effects=[("stat", "pickup_range", 25)]),
    dict(name="SparkFlint", en="Spark Flint", zh="火花燧石", tier=1, price=18, tags=["elemental"],
         icon="sprites/projectiles/fireball.png", effects=[("stat", "stat_elemental_damage", 1)]),
    dict(name="SlingPouch", en="Sling Pouch", zh="投石袋", tier=1, price=18, tags=["ranged"],
         icon="sprites/projectiles/bullet.png", effects=[("stat", "stat_ranged_damage", 1)]),
    dict(name="GardenSeeds", en="Garden Seeds", zh="园圃种子", tier=1, price=20, tags=["economy"],
         icon="sprites/structures/garden.png", effects=[("stat", "stat_harvesting", 8)], locked=True),
    dict(name="BandageRoll", en="Bandage Roll", zh="绷带卷", tier=1, price=17, tags=["hp"],
         icon="sprites/pickups/food.png",
         effects=[("stat", "consumable_heal", 1), ("stat", "stat_hp_regeneration", 1)]),
    # ---- tier 2
    dict(name="QuicksilverVial", en="Quicksilver Vial", zh="水银小瓶", tier=2, price=38, tags=["speed"],
         icon="sprites/projectiles/magic_orb.png", effects=[("stat", "stat_attack_speed", 8)]),
    dict(name="ScholarsNotes", en="Scholar's Notes", zh="学者笔记", tier=2, price=35, tags=["economy"],
         icon="sprites/npcs/Npc_LevelUp.png", effects=[("stat", "xp_gain", 15)], kind=("Limited", 3)),
    dict(name="ThornVest", en="Thorn Vest", zh="荆棘背心", tier=2, price=40, tags=["armor"],
         icon="sprites/monsters/Monster_Cactus.png",
         effects=[("stat", "stat_armor", 2), ("stat", "stat_speed", -3)]),
    dict(name="HagglersScale", en="Haggler's Scale", zh="砍价秤", tier=2, price=42, tags=["economy"],
         icon="sprites/npcs/Npc_Shop.png", effects=[("stat", "items_price", -8)], kind=("Limited", 2)),
    dict(name="EmberLocket", en="Ember Locket", zh="余烬挂坠", tier=2, price=45, tags=["elemental"],
         icon="sprites/projectiles/fireball.png",
         effects=[("burn_chance", 0.15, 3, 3)]),
    dict(name="HuntersLens", en="Hunter's Lens", zh="猎手透镜", tier=2, price=40, tags=["ranged"],
         icon="sprites/weapons/precise_crossbow.png", effects=[("stat", "stat_crit_chance", 5)]),
    dict(name="IronGauntlet", en="Iron Gauntlet", zh="铁护手", tier=2, price=42, tags=["melee"],
         icon="sprites/weapons/unarmed_glove.png",
         effects=[("stat", "stat_melee_damage", 3), ("stat", "stat_attack_speed", -3)]),
    dict(name="PiggyBank", en="Clay Piggy Bank", zh="陶土存钱罐", tier=2, price=36, tags=["economy"],
         icon="sprites/pickups/coin.png", effects=[("rule", "chance_double_gold", 8, "Txt_Effect_ChanceDoubleGold")],
         locked=True),
    dict(name="Compass", en="Wayfinder Compass", zh="寻路罗盘", tier=2, price=39, tags=["ranged", "speed"],
         icon="sprites/markers/portal.png",
         effects=[("stat", "stat_range", 40), ("stat", "stat_speed", 2)]),
    dict(name="LeechFang", en="Leech Fang", zh="水蛭獠牙", tier=2, price=44, tags=["melee"],
         icon="sprites/monsters/Monster_Worm.png", effects=[("stat", "stat_lifesteal", 3)]),
    dict(name="ClockworkSpring", en="Clockwork Spring", zh="发条弹簧", tier=2, price=41, tags=["engineering"],
         icon="sprites/structures/turret.png",
         effects=[("stat", "stat_engineering", 3), ("stat", "stat_attack_speed", 3)]),
    dict(name="WarmCloak", en="Warm Cloak", zh="保暖斗篷", tier=2, price=38, tags=["hp"],
         icon="sprites/players/Player_Knight.png",
         effects=[("stat", "stat_max_hp", 6), ("stat", "stat_dodge", -2)]),
    # ---- tier 3
    dict(name="MirrorShield", en="Mirror Shield", zh="明镜之盾", tier=3, price=78, tags=["armor"],
         icon="sprites/weapons/support_shield.png",
         effects=[("stat", "stat_armor", 4), ("stat", "stat_dodge", 3)], kind="Unique"),
    dict(name="PowderKeg", en="Powder Keg", zh="火药桶", tier=3, price=72, tags=["explosive"],
         icon="sprites/projectiles/explosion.png", effects=[("explode_on_death", 0.15, 10, 1.0)],
         kind="Unique", locked=True),
    dict(name="FrostBell", en="Frost Bell", zh="霜铃", tier=3, price=70, tags=["elemental"],
         icon="sprites/monsters/Monster_Jelly.png", effects=[("remove_speed", 10, 30)]),
    dict(name="GrowthTotem", en="Growth Totem", zh="生长图腾", tier=3, price=74, tags=["hp", "economy"],
         icon="sprites/structures/garden.png",
         effects=[("end_of_wave", "stat_max_hp", 1), ("stat", "stat_harvesting", 5)]),
    dict(name="BerserkerMask", en="Berserker Mask", zh="狂战面具", tier=3, price=76, tags=["melee"],
         icon="sprites/monsters/Monster_Imp.png",
         effects=[("stat", "stat_percent_damage", 12), ("stat", "stat_armor", -2)]),
    dict(name="GreedyCrown", en="Greedy Crown", zh="贪婪王冠", tier=3, price=80, tags=["economy"],
         icon="sprites/bosses/Boss_SlimeKing.png",
         effects=[("per_stat", "stat_percent_damage", 1, 20, "materials")], kind="Unique"),
    dict(name="TacticiansMap", en="Tactician's Map", zh="军师地图", tier=3, price=82, tags=["ranged"],
         icon="sprites/floor/arena_tile.png",
         effects=[("stat", "stat_range", 30), ("stat", "stat_crit_chance", 4), ("stat", "stat_ranged_damage", 2)]),
    dict(name="AdrenalineShot", en="Adrenaline Shot", zh="肾上腺针", tier=3, price=70, tags=["speed"],
         icon="sprites/weapons/medical_syringe.png",
         effects=[("stat", "stat_attack_speed", 12), ("stat", "stat_max_hp", -3)]),
    dict(name="StarChart", en="Star Chart", zh="星图", tier=3, price=75, tags=["luck", "elemental"],
         icon="sprites/pickups/diamond.png",
         effects=[("stat", "stat_luck", 20), ("stat", "stat_elemental_damage", 2)], locked=True),
    dict(name="SpikedCollar", en="Spiked Collar", zh="尖刺项圈", tier=3, price=68, tags=["armor", "melee"],
         icon="sprites/monsters/Monster_Spiker.png",
         effects=[("stat", "stat_armor", 2), ("stat", "stat_melee_damage", 2)], kind=("Limited", 2)),
    # ---- tier 4
    dict(name="DragonHeart", en="Dragon Heart", zh="龙之心", tier=4, price=125, tags=["hp"],
         icon="sprites/pickups/legendary_box.png",
         effects=[("stat", "stat_max_hp", 20), ("stat", "stat_hp_regeneration", 4)], kind="Unique"),
    dict(name="StormCrown", en="Storm Crown", zh="风暴之冠", tier=4, price=135, tags=["melee", "ranged"],
         icon="sprites/bosses/Boss_VoidEye.png",
         effects=[("stat", "stat_percent_damage", 20), ("stat", "stat_attack_speed", 10)], kind="Unique"),
    dict(name="PhilosophersCoin", en="Philosopher's Coin", zh="贤者金币", tier=4, price=110, tags=["economy"],
         icon="sprites/pickups/coin.png",
         effects=[("stat", "stat_harvesting", 30), ("stat", "xp_gain", 20)], kind="Unique", locked=True),
    dict(name="PhantomCloak", en="Phantom Cloak", zh="幻影斗篷", tier=4, price=120, tags=["speed"],
         icon="sprites/monsters/Monster_Ghost.png",
         effects=[("stat", "stat_dodge", 12), ("stat", "stat_speed", 6)]),
    dict(name="TitanPlate", en="Titan Plate", zh="泰坦板甲", tier=4, price=118, tags=["armor"],
         icon="sprites/monsters/Monster_Golem.png",
         effects=[("stat", "stat_armor", 8), ("stat", "stat_speed", -6)], kind=("Limited", 2)),
    dict(name="VoidLantern", en="Void Lantern", zh="虚空提灯", tier=4, price=130, tags=["luck"],
         icon="sprites/bosses/Boss_VoidEye.png",
         effects=[("stat", "stat_luck", 30), ("death_luck_damage", 10, "stat_luck", 50)]),
    dict(name="MasterToolbelt", en="Master Toolbelt", zh="大师工具腰带", tier=4, price=128, tags=["engineering"],
         icon="sprites/weapons/tool_wrench.png",
         effects=[("stat", "stat_engineering", 8), ("gains", "stat_engineering", 20)], kind="Unique"),
    dict(name="ExecutionersSeal", en="Executioner's Seal", zh="处刑者印章", tier=4, price=122, tags=["ranged", "melee"],
         icon="sprites/bosses/Boss_Brute.png",
         effects=[("stat", "stat_crit_chance", 10),
                  ("rule", "damage_against_bosses", 25, "Txt_Effect_DamageAgainstBosses")]),
    # Rules the run reads from lists and kinds of their own.
    dict(name="HealingDraught", en="Healing Draught", zh="治疗药剂", tier=1, price=16, tags=["hp"],
         icon="sprites/pickups/food.png", effects=[("heal", 0), ("stat", "consumable_heal", 1)]),
    dict(name="BoneWhistle", en="Bone Whistle", zh="骨哨", tier=2, price=40, tags=["ranged"],
         icon="sprites/projectiles/bullet.png",
         effects=[("projectiles_on_death", 1, 4, "stat_ranged_damage", 0.5)]),
    dict(name="PicnicBasket", en="Picnic Basket", zh="野餐篮", tier=2, price=37, tags=["hp"],
         icon="sprites/pickups/food.png", effects=[("full_meal", "stat_max_hp", 1, 3)]),
    dict(name="SeedPlanter", en="Seed Planter", zh="播种器", tier=2, price=41, tags=["engineering", "economy"],
         icon="sprites/structures/garden.png", effects=[("garden",), ("stat", "stat_engineering", 1)]),
    dict(name="AlchemistsStill", en="Alchemist's Still", zh="炼金蒸馏器", tier=3, price=72, tags=["economy", "hp"],
         icon="sprites/pickups/diamond.png", effects=[("convert", 20, "materials", "stat_max_hp", 10, 1)],
         kind="Unique"),
    dict(name="GuildBanner", en="Gunsmith's Banner", zh="枪匠旗帜", tier=3, price=74, tags=["ranged"],
         icon="sprites/weapons/gun_pistol.png", effects=[("class_bonus", "Gun", 3)]),
    dict(name="SentryKit", en="Sentry Kit", zh="哨戒工具箱", tier=3, price=78, tags=["engineering"],
         icon="sprites/structures/turret.png", effects=[("turret", 20, 6, 2)]),
    dict(name="PeaceTreaty", en="Peace Treaty", zh="和平条约", tier=3, price=70, tags=["economy"],
         icon="sprites/npcs/Npc_Shop.png", effects=[("pacifist", 50), ("stat", "stat_percent_damage", -10)],
         kind="Unique"),
    dict(name="WatchersEye", en="Watcher's Eye", zh="凝视者之眼", tier=4, price=126, tags=["elemental", "luck"],
         icon="sprites/monsters/Monster_Eye.png",
         effects=[("alien_eyes", 4, 8, "stat_elemental_damage", 1.0)], kind="Unique"),
    dict(name="QuartermastersSeal", en="Quartermaster's Seal", zh="军需官印章", tier=4, price=115, tags=["economy"],
         icon="sprites/npcs/Npc_Shop.png", effects=[("min_weapon_tier", 2)], kind="Unique"),
    dict(name="GlassHeart", en="Glass Heart", zh="玻璃之心", tier=4, price=120, tags=["melee", "ranged"],
         icon="sprites/pickups/legendary_box.png",
         effects=[("stat", "stat_percent_damage", 30), ("hp_cap", 25)], kind="Unique"),
    # The item a mix run gives: never in the shop, it names the second character.
    dict(name="KindredSpirit", en="Kindred Spirit", zh="同心之魂", tier=1, price=0, tags=[],
         icon="sprites/players/Player_Scout.png", effects=[("mix", 1)], kind="Unique", locked=True,
         number=100170),
    # Structures of their own kinds, after the numbered items so no card number moves.
    dict(name="FlamespitterKit", en="Flamespitter Kit", zh="喷火工具箱", tier=3, price=76,
         tags=["engineering", "elemental"], icon="sprites/structures/flame_turret.png",
         effects=[("flame_turret", 1.0, 3, 3)]),
    dict(name="PatrolBot", en="Patrol Bot", zh="巡逻机器人", tier=2, price=40, tags=["engineering"],
         icon="sprites/structures/bot.png", effects=[("wandering_bot", 3)]),
    dict(name="MineSatchel", en="Mine Satchel", zh="地雷背包", tier=2, price=36, tags=["engineering", "explosive"],
         icon="sprites/structures/mine.png", effects=[("land_mine", 6, 12)]),
]

# ---------------------------------------------------------------------------------------------
# Characters. effects as for items; "weapons" name the tier-1 weapons a run may start with.
CHARACTERS = [
    dict(number=1001, name="Wayfarer", en="Wayfarer", zh="旅人", icon="sprites/players/Player_Scout.png",
         unlocked=True, tags=["speed", "economy"], weapons=["Cudgel", "Pistol", "Sabre", "Pike", "Crossbow"],
         recommend=["Pistol", "Cudgel"],
         effects=[("stat", "stat_speed", 5), ("stat", "stat_harvesting", 5), ("stat", "xp_gain", 10)],
         signature=("stat_speed", 1),
         desc_en="A steady traveller who learns fast and walks faster. Good for a first run.",
         desc_zh="脚步稳健的旅人，学得快，走得更快。适合第一次出征。"),
    dict(number=1002, name="Bastion", en="Bastion", zh="铁卫", icon="sprites/players/Player_Knight.png",
         unlocked=True, tags=["armor", "hp"], weapons=["Greatsword", "Buckler", "Hammer", "Pike"],
         recommend=["Buckler"],
         effects=[("stat", "stat_armor", 3), ("stat", "stat_max_hp", 5), ("stat", "stat_speed", -8),
                  ("stat", "stat_dodge", -5)],
         signature=("stat_armor", 1),
         desc_en="Slow, heavy and hard to bring down. Stand in the crowd and let it break on you.",
         desc_zh="行动迟缓却坚不可摧。站进怪群之中，让它们撞碎在你身上。"),
    dict(number=1003, name="Astra", en="Astra", zh="星语者", icon="sprites/players/Player_Mage.png",
         unlocked=False, tags=["elemental", "luck"], weapons=["EmberWand", "Staff"], recommend=["EmberWand"],
         effects=[("stat", "stat_elemental_damage", 3), ("burn_chance", 0.1, 2, 3),
                  ("stat", "stat_melee_damage", -3), ("stat", "stat_max_hp", -2)],
         signature=("stat_elemental_damage", 1),
         desc_en="Sets the arena alight. Fragile up close; keep moving and let the flames work.",
         desc_zh="让整个竞技场燃烧起来。近身脆弱，保持移动，让火焰替你战斗。"),
    dict(number=1004, name="Tinker", en="Tinker", zh="机巧匠", icon="sprites/players/Player_Engineer.png",
         unlocked=False, tags=["engineering"], weapons=["Wrench", "Hammer", "Pistol"], recommend=["Wrench"],
         effects=[("stat", "stat_engineering", 4), ("starting_item", "RustyGear", 1),
                  ("stat", "stat_percent_damage", -10)],
         signature=("stat_engineering", 1),
         desc_en="Builds a run out of gears and spare parts. Engineering carries the damage.",
         desc_zh="用齿轮和零件拼出一场冒险。伤害全靠工程学。"),
    dict(number=1005, name="Sable", en="Sable", zh="游猎者", icon="sprites/players/Player_Ranger.png",
         unlocked=False, tags=["ranged"], weapons=["Crossbow", "Pistol", "Staff"], recommend=["Crossbow"],
         effects=[("stat", "stat_range", 50), ("stat", "stat_ranged_damage", 2), ("stat", "stat_melee_damage", -2),
                  ("replace", "max_melee_weapons", 2, "Txt_Effect_MaxMeleeWeapons")],
         signature=("stat_ranged_damage", 1),
         desc_en="Picks targets from far away. Carries at most two melee weapons.",
         desc_zh="在远处挑选猎物。最多只能携带两把近战武器。"),
    dict(number=1006, name="Brick", en="Brick", zh="拳霸", icon="sprites/players/Player_Brawler.png",
         unlocked=False, tags=["melee", "speed"], weapons=["Mitt", "Hammer", "Cudgel"], recommend=["Mitt"],
         effects=[("stat", "stat_melee_damage", 3), ("stat", "stat_attack_speed", 10), ("stat", "stat_dodge", 5),
                  ("stat", "stat_ranged_damage", -3)],
         signature=("stat_melee_damage", 1),
         desc_en="Fast fists and quick feet. Ranged weapons feel clumsy in these hands.",
         desc_zh="出拳快，脚步更快。远程武器在这双手里总显得笨拙。"),
]

# ---------------------------------------------------------------------------------------------
# Difficulties 0 to 5: wave lengths (seconds), live-enemy cap, enemy health and damage (percent).
WAVE_TIMES = [20, 25, 30, 35, 40, 45, 50, 55, 60, 60, 62, 64, 66, 68, 70, 72, 74, 76, 78, 90]
DIFFICULTIES = [
    dict(en="Stroll", zh="漫步", max_enemies=80, health=0, damage=0, color=[0.55, 0.78, 0.45, 1]),
    dict(en="Skirmish", zh="小试", max_enemies=90, health=0, damage=12, color=[0.6, 0.7, 0.4, 1]),
    dict(en="Onslaught", zh="猛攻", max_enemies=100, health=10, damage=20, color=[0.75, 0.6, 0.35, 1]),
    dict(en="Siege", zh="围城", max_enemies=110, health=20, damage=28, color=[0.8, 0.45, 0.3, 1]),
    dict(en="Cataclysm", zh="浩劫", max_enemies=120, health=30, damage=36, color=[0.7, 0.3, 0.35, 1]),
    dict(en="Abyss", zh="深渊", max_enemies=130, health=40, damage=45, color=[0.45, 0.25, 0.5, 1],
         double_boss=True),
]

# ---------------------------------------------------------------------------------------------
# Monsters: wave-1 values and their growth per wave (Health, HealthIncreaseEachWave, Speed,
# SpeedRandomization, Damage, DamageIncreaseEachWave, Armor, ArmorIncreaseEachWave, coins,
# BaseDropChance, ItemDropChance, knockback_resistance).
MONSTERS = [
    dict(name="Slime", en="Slime", zh="史莱姆", hp=4, hp_w=2.5, speed=220, rnd=20, dmg=1, dmg_w=0.6,
         armor=0, armor_w=0, coins=1, drop=0.03, box=0.2, kb=0.0,
         info_en="A hungry green blob. Slow, soft, everywhere.", info_zh="饥饿的绿色黏团。又慢又软，却无处不在。"),
    dict(name="Bat", en="Cave Bat", zh="洞穴蝙蝠", hp=3, hp_w=1.8, speed=330, rnd=40, dmg=1, dmg_w=0.5,
         armor=0, armor_w=0, coins=1, drop=0.02, box=0.2, kb=0.0,
         info_en="Fast and fragile. Comes in flocks.", info_zh="飞得快，一打就碎，总是成群出现。"),
    dict(name="Spiker", en="Spiker", zh="刺球", hp=8, hp_w=4.0, speed=180, rnd=10, dmg=2, dmg_w=0.8,
         armor=1, armor_w=0.1, coins=1, drop=0.04, box=0.2, kb=0.2,
         info_en="A rolling ball of thorns. Tougher than it looks.", info_zh="滚动的荆棘球，比看上去更结实。"),
    dict(name="Shroom", en="Spore Cap", zh="孢子菇", hp=6, hp_w=3.0, speed=150, rnd=10, dmg=2, dmg_w=0.7,
         armor=0, armor_w=0, coins=2, drop=0.05, box=0.25, kb=0.1,
         info_en="Keeps its distance and spits spores.", info_zh="保持距离，向你喷吐孢子。"),
    dict(name="Jelly", en="Dew Jelly", zh="露水果冻", hp=6, hp_w=3.0, speed=240, rnd=20, dmg=1, dmg_w=0.6,
         armor=0, armor_w=0, coins=1, drop=0.03, box=0.2, kb=0.0,
         info_en="Splits into droplets when it bursts.", info_zh="破裂时会分成几滴小水珠。"),
    dict(name="Crab", en="Rock Crab", zh="岩蟹", hp=10, hp_w=5.0, speed=200, rnd=15, dmg=2, dmg_w=0.9,
         armor=1, armor_w=0.15, coins=2, drop=0.04, box=0.25, kb=0.3,
         info_en="Armoured claws. Charges sideways.", info_zh="钳子带甲，会横着冲过来。"),
    dict(name="Ghost", en="Wisp", zh="幽魂", hp=5, hp_w=2.5, speed=300, rnd=30, dmg=2, dmg_w=0.8,
         armor=0, armor_w=0, coins=1, drop=0.03, box=0.2, kb=0.0,
         info_en="Drifts through the crowd straight at you.", info_zh="穿过怪群，直直朝你飘来。"),
    dict(name="Eye", en="Watcher", zh="凝视者", hp=7, hp_w=3.5, speed=190, rnd=10, dmg=2, dmg_w=0.8,
         armor=0, armor_w=0.05, coins=2, drop=0.05, box=0.25, kb=0.1,
         info_en="Floats out of reach and fires bolts.", info_zh="飘在够不着的地方射出光弹。"),
    dict(name="Worm", en="Burrower", zh="掘地虫", hp=9, hp_w=4.5, speed=260, rnd=20, dmg=3, dmg_w=1.0,
         armor=0, armor_w=0.1, coins=2, drop=0.04, box=0.25, kb=0.2,
         info_en="Winds up, then lunges.", info_zh="先蓄力，再猛扑。"),
    dict(name="Imp", en="Imp", zh="小恶魔", hp=8, hp_w=4.0, speed=350, rnd=30, dmg=2, dmg_w=1.0,
         armor=0, armor_w=0.05, coins=1, drop=0.03, box=0.2, kb=0.0,
         info_en="Quick, vicious and never alone.", info_zh="迅捷、凶狠，从不落单。"),
    dict(name="Cactus", en="Needle Cactus", zh="针刺仙人掌", hp=14, hp_w=6.0, speed=70, rnd=0, dmg=2, dmg_w=0.8,
         armor=2, armor_w=0.15, coins=2, drop=0.06, box=0.3, kb=0.8,
         info_en="Barely moves, but sprays needles all around.", info_zh="几乎不动，却会向四周喷射尖刺。"),
    dict(name="Golem", en="Stone Golem", zh="石像魔", hp=30, hp_w=12.0, speed=140, rnd=10, dmg=3, dmg_w=1.2,
         armor=2, armor_w=0.2, coins=4, drop=0.2, box=0.4, kb=0.7,
         info_en="A walking wall. Worth the effort.", info_zh="会走路的城墙，打倒它很值得。"),
]
BOSSES = [
    dict(name="SlimeKing", en="Slime King", zh="史莱姆之王", sprite="Boss_SlimeKing", hp=500, hp_w=60.0,
         speed=200, dmg=5, dmg_w=1.0, armor=2, armor_w=0.2, coins=20,
         info_en="Crowned, bloated and furious. Splits the arena with his bulk.",
         info_zh="头戴王冠、臃肿又暴怒，用庞大的身躯挤满竞技场。"),
    dict(name="Brute", en="Horned Brute", zh="巨角蛮兽", sprite="Boss_Brute", hp=1800, hp_w=120.0,
         speed=230, dmg=8, dmg_w=1.2, armor=5, armor_w=0.3, coins=30,
         info_en="Charges in straight lines and leaves cracks behind.", info_zh="直线冲锋，身后留下道道裂痕。"),
    dict(name="VoidEye", en="Void Eye", zh="虚空之眼", sprite="Boss_VoidEye", hp=1500, hp_w=100.0,
         speed=210, dmg=7, dmg_w=1.1, armor=3, armor_w=0.3, coins=30,
         info_en="Three eyes, many bolts. Keep out of its stare.", info_zh="三只眼睛，无数光弹。别被它盯上。"),
]
# Elites (difficulty 2 and up): big variants of monsters, fought like bosses.
ELITES = [
    dict(name="CrabTyrant", base="Crab", en="Crab Tyrant", zh="岩蟹暴君", hp=600, hp_w=50.0, speed=220,
         dmg=6, dmg_w=0.8, armor=4, coins=15),
    dict(name="GolemWarden", base="Golem", en="Golem Warden", zh="石像守卫", hp=900, hp_w=60.0, speed=150,
         dmg=8, dmg_w=0.9, armor=6, coins=15),
    dict(name="ImpLord", base="Imp", en="Imp Lord", zh="恶魔领主", hp=500, hp_w=45.0, speed=330,
         dmg=6, dmg_w=0.9, armor=2, coins=15),
    dict(name="EyeMatriarch", base="Eye", en="Watcher Matriarch", zh="凝视者母体", hp=650, hp_w=50.0, speed=200,
         dmg=6, dmg_w=0.8, armor=3, coins=15),
]

# Wave by wave (1-based): the monsters that join, and the bosses.
JOINS = {1: ["Slime"], 2: ["Bat"], 3: ["Spiker"], 4: ["Shroom"], 5: ["Jelly"], 6: ["Crab"], 7: ["Ghost"],
         8: ["Eye"], 9: ["Worm"], 11: ["Imp"], 12: ["Cactus"], 13: ["Golem"]}
BOSS_WAVES = {10: ["SlimeKing"], 20: ["Brute", "VoidEye"]}

PLAYER_SPEED = 400
AI_PLAYER_SPEED = 380
PASS_LEVELS = 30
PASS_SECONDS_PER_LEVEL = 2500

# The spawn groups of each wave, 1 to 20: (fewest, most) units per entry and seconds between
# firings. The stream holds the two newest fodder kinds and runs all wave; the swarm is a
# clustered flock of the newest fast kind; bruisers and shooters join later in the wave.
#        stream      int  swarm           bruiser        shooter        golems
WAVES = [
    ((2, 3), 2, None,          None,         None,         None),          # 1
    ((1, 2), 2, (3, 4, 8),     None,         None,         None),          # 2
    ((1, 2), 2, (3, 5, 8),     (1, 1, 10),   None,         None),          # 3
    ((1, 2), 2, (4, 5, 8),     (1, 1, 10),   (1, 1, 12),   None),          # 4
    ((1, 2), 3, (4, 6, 8),     (1, 2, 10),   (1, 1, 12),   None),          # 5
    ((1, 2), 3, (4, 6, 7),     (1, 2, 9),    (1, 1, 12),   None),          # 6
    ((1, 2), 2, (5, 6, 7),     (1, 2, 9),    (1, 2, 12),   None),          # 7
    ((1, 2), 2, (5, 7, 7),     (1, 2, 8),    (1, 2, 11),   None),          # 8
    ((1, 2), 2, (5, 7, 6),     (2, 2, 8),    (1, 2, 11),   None),          # 9
    ((2, 2), 2, (6, 8, 6),     (2, 2, 8),    (1, 2, 10),   None),          # 10
    ((2, 2), 2, (6, 8, 6),     (2, 3, 8),    (1, 2, 10),   None),          # 11
    ((2, 2), 2, (6, 9, 6),     (2, 3, 8),    (2, 2, 10),   None),          # 12
    ((2, 2), 2, (7, 9, 6),     (2, 3, 8),    (2, 2, 10),   (1, 1, 16)),    # 13
    ((2, 3), 2, (7, 9, 6),     (2, 3, 7),    (2, 2, 9),    (1, 1, 15)),    # 14
    ((2, 3), 2, (8, 10, 5),    (2, 3, 7),    (2, 3, 9),    (1, 2, 14)),    # 15
    ((2, 3), 2, (8, 11, 5),    (3, 3, 6),    (2, 3, 8),    (1, 2, 13)),    # 16
    ((2, 3), 2, (9, 11, 4),    (3, 4, 6),    (2, 3, 8),    (1, 2, 12)),    # 17
    ((3, 3), 2, (9, 12, 4),    (3, 4, 5),    (3, 3, 8),    (2, 2, 12)),    # 18
    ((3, 3), 2, (10, 12, 4),   (3, 4, 5),    (3, 3, 7),    (2, 2, 11)),    # 19
    ((3, 3), 2, (10, 13, 4),   (4, 4, 5),    (3, 3, 7),    (2, 2, 10)),    # 20
]

# What a new player's build deals per second, wave by wave, on the usual road (starting weapon,
# a weapon or an item per shop, a level-up per wave); the generator compares it with the health
# per second each wave sends to print the balance table of content/README.md.
PLAYER_DPS = [10, 16, 24, 32, 42, 54, 68, 84, 102, 122, 144, 168, 194, 222, 252, 284, 318, 354, 392, 432]
