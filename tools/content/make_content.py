#!/usr/bin/env python3
"""Writes Zervane's content databases and text files from the design table in design.py.

    python3 tools/content/make_content.py            # writes content/Singletons/*.json, content/texts/*.json
    python3 tools/content/make_content.py --check    # fails when the committed files differ from the table

The JSON it writes is what the game loads; the generator is a developer tool only. Records
describe themselves in the object-graph form the loader reads: references are "@Array/index"
strings, elements of effect lists name their class with "$kind", and every ID is the record's
position in its array. Text files are merged: keys the generator does not know are kept.
"""
import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import design as D  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
CONTENT = os.path.join(ROOT, "content")

OWNER_NONE, OWNER_CHARACTER, OWNER_WEAPON, OWNER_PROP, OWNER_UPGRADE = 0, 1, 2, 3, 4
ENEMY, BOSS = 1, 4
CARD_CHARACTER, CARD_DIFFICULTY, CARD_LEVELUP, CARD_PROP, CARD_UNIQUE, CARD_ASTRICT = 0, 1, 2, 3, 4, 5

# ---------------------------------------------------------------------------------------------
# Texts. Every key the content names, in both languages.
TEXTS = {}


def text(key, en, zh):
    if key in TEXTS and TEXTS[key] != (en, zh):
        raise SystemExit(f"text {key} defined twice with different words")
    TEXTS[key] = (en, zh)
    return key


# Fixed interface keys and the stat and rule names the description builder translates through.
for k, en, zh in [
    ("Txt_GameUI_WaveCompleted", "Wave completed!", "本波完成！"),
    # The weapon tooltip's own labels.
    ("Txt_GameUI_Critical", "Critical", "暴击"),
    ("Txt_GameUI_Cooldown", "Cooldown", "冷却"),
    ("Txt_GameUI_LifeSteal", "Life steal", "生命窃取"),
    ("Txt_Stats_Name_Bounces", "Bounces", "弹射"),
    ("Txt_Stats_Name_Piercing", "Piercing", "穿透"),
    ("Txt_Effect_AdditionalCooldwonText", "Every {1} shots: {0} cooldown", "每射击 {1} 次：冷却 {0}"),
    ("Txt_GameUI_Tip_RunWon", "Run won!", "冒险胜利！"),
    ("Txt_GameUI_RunLost", "Run lost", "冒险失败"),
    ("Txt_GameUI_Reroll", "Reroll", "刷新"),
    ("Txt_GameUI_Recycle", "Recycle", "回收"),
    ("Txt_Rebirth_Number", "Revives left {0} of {1}", "剩余复活次数 {0}/{1}"),
    ("Txt_Warehouse_GoldTip", "Not enough materials", "材料不足"),
    ("Txt_Warehouse_WeaponTip", "No free weapon slot", "没有空余的武器栏位"),
    ("Txt_Warehouse_BuyTip", "This run cannot use that weapon", "本局无法使用这把武器"),
    ("Txt_Warehouse_LockTip", "Too many offers are locked", "锁定的商品太多了"),
    ("Txt_Warehouse_RewardTip", "No level-up to choose", "没有可选择的升级"),
    ("Txt_GameUI_Character", "Character", "角色"),
    ("Txt_GameUI_Difficulty", "Difficulty", "难度"),
    ("Txt_GameUI_Upgrade", "Upgrade", "升级"),
    ("Txt_GameUI_Item", "Item", "道具"),
    # The in-run face: the floating dodge and level-up words, the movement stick's first-play hint.
    ("Txt_GameUI_Dodge", "Dodge", "闪避"),
    ("Txt_GameUI_LevelUp", "Level up!", "升级！"),
    ("Txt_GameUI_MoveTip", "Drag to move (or use WASD / the arrow keys)", "拖动移动（也可用 WASD 或方向键）"),
    # The pause panel and the stats panel.
    ("Txt_Pause_Cards", "Your cards", "已拥有"),
    ("Txt_Pause_Resume", "Resume", "继续游戏"),
    ("Txt_Pause_BackMenu", "Main menu", "返回主页"),
    ("Txt_Pause_NewGame", "New run", "重新开始"),
    ("Txt_Tips_Restart", "Start this run over? Its progress will be lost.", "确定要重新开始吗？本局进度将会丢失。"),
    ("Txt_Stats_Title", "Stats", "属性"),
    ("Txt_Type_Unique", "Unique", "唯一"),
    ("Txt_Type_Limited", "Limited ({0})", "限量（{0}）"),
    ("Txt_Type_Primitive", "Primitive", "原始"),
    ("Txt_Type_Precise", "Precise", "精准"),
    ("Txt_Type_Heavy", "Heavy", "重型"),
    ("Txt_Type_Ethereal", "Ethereal", "灵能"),
    ("Txt_Type_Gun", "Gun", "枪械"),
    ("Txt_Type_Support", "Support", "支援"),
    ("Txt_Type_Unarmed", "Unarmed", "徒手"),
    ("Txt_Type_Blunt", "Blunt", "钝器"),
    ("Txt_Stats_Name_Elemental", "Elemental", "元素"),
    ("Txt_GameUI_Tool", "Tool", "工具"),
    ("Txt_Type_Blade", "Blade", "刀刃"),
    ("Txt_Type_Explosive", "Explosive", "爆炸"),
    ("Txt_Type_Medical", "Medical", "医疗"),
    ("Txt_Type_Medieval", "Medieval", "中世纪"),
    ("Txt_Stats_Name_MaxHP", "Max HP", "最大生命值"),
    ("Txt_Stats_Name_HPRegeneration", "HP Regeneration", "生命再生"),
    ("Txt_Stats_Name_LifeSteal", "% Life Steal", "%生命窃取"),
    ("Txt_Stats_Name_Damage", "% Damage", "%伤害"),
    ("Txt_Stats_Name_MeleeDamage", "Melee Damage", "近战伤害"),
    ("Txt_Stats_Name_RangedDamage", "Ranged Damage", "远程伤害"),
    ("Txt_Stats_Name_ElementalDamage", "Elemental Damage", "元素伤害"),
    ("Txt_Stats_Name_AttackSpeed", "% Attack Speed", "%攻击速度"),
    ("Txt_Stats_Name_CritChance", "% Crit Chance", "%暴击率"),
    ("Txt_Stats_Name_Engineering", "Engineering", "工程学"),
    ("Txt_Stats_Name_Range", "Range", "范围"),
    ("Txt_Stats_Name_Armor", "Armor", "护甲"),
    ("Txt_Stats_Name_Dodge", "% Dodge", "%闪避"),
    ("Txt_Stats_Name_Speed", "% Speed", "%移动速度"),
    ("Txt_Stats_Name_Luck", "Luck", "幸运"),
    ("Txt_Stats_Name_Harvesting", "Harvesting", "收获"),
    ("Txt_Stats_Name_EnemySpeed", "Enemy Speed", "敌人速度"),
    ("Txt_Stats_Name_Knockback", "Knockback", "击退"),
    ("Txt_Stats_Name_ExplosionSize", "% Explosion Size", "%爆炸范围"),
    ("Txt_Stats_Name_ExplosionDamage", "% Explosion Damage", "%爆炸伤害"),
    ("Txt_Effect_MapSize", "Arena Size", "场地大小"),
    ("Txt_GameUI_Enemies", "Enemies", "敌人数量"),
    ("Txt_GameUI_XPGain", "Experience Gain", "经验获取"),
    ("Txt_GameUI_ItemsPrice", "Shop Prices", "商店价格"),
    ("Txt_GameUI_Materials", "Materials", "材料"),
    ("Txt_Effect_StartingItem", "Start each run with {0} × {1}", "开局获得 {0} 个{1}"),
    ("Txt_Effect_GoldDrops", "Materials Dropped", "材料掉落"),
    ("Txt_GameUI_Damage", "Damage", "伤害"),
    ("Txt_Effect_PickupRange", "Pickup Range", "拾取范围"),
    ("Txt_GameUI_Tip_MaterialsDropped", "Materials Dropped by Enemies", "敌人材料掉落"),
    ("Txt_Weapon_Name_Stick", "Stick", "木棍"),
    ("Txt_GameUI_WeaponPrice", "Weapon Prices", "武器价格"),
    ("Txt_GameUI_Structure", "Structure", "建筑"),
    ("Txt_Effect_EnemyHealth", "Enemy Health", "敌人生命"),
    ("Txt_Effect_EnemyDamage", "Enemy Damage", "敌人伤害"),
    # Effect lines of this content.
    ("Txt_Effect_ConsumableHeal", "Food heals {0} more HP", "食物额外回复 {0} 点生命"),
    ("Txt_Effect_ChanceDoubleGold", "{0} chance to double a picked-up material", "拾取材料时 {0} 几率翻倍"),
    ("Txt_Effect_DamageAgainstBosses", "{0} damage against bosses and elites", "对首领与精英的伤害 {0}"),
    ("Txt_Effect_MaxMeleeWeapons", "Can carry at most {0} melee weapons", "最多携带 {0} 把近战武器"),
    ("Txt_Effect_BurnChance", "{0} chance to set enemies on fire: {1} ({3}) damage per second for {2} s",
     "{0} 几率点燃敌人：每秒 {1}（{3}）点伤害，持续 {2} 秒"),
    ("Txt_Effect_ExplodeDeath", "Enemies have {0} chance to explode when they die, dealing {1} ({2}) damage",
     "敌人死亡时有 {0} 几率爆炸，造成 {1}（{2}）点伤害"),
    ("Txt_Effect_RemoveSpeed", "Hits slow enemies by {0}, up to {1} of their speed",
     "命中使敌人减速 {0}，最多降低其 {1} 的速度"),
    ("Txt_Effect_EndOfWaveStat", "+{0} {1} at the end of every wave", "每波结束时 {1} +{0}"),
    ("Txt_Effect_GainStatForEveryStatEffect", "{0} {1} for every {2} {3} (now {4})",
     "每拥有 {2} {3}，{1} {0}（当前 {4}）"),
    ("Txt_Effect_DmgDeathLuck", "When an enemy dies: {0} chance to deal {1} ({2}) damage to a nearby enemy",
     "敌人死亡时：{0} 几率对附近的敌人造成 {1}（{2}）点伤害"),
    # Rules of the rarer cards, one text per effect kind that carries them.
    ("Txt_Effect_ProjectilesOnDeath", "When an enemy dies: {0} shard flies off, dealing {1} ({3}) damage",
     "敌人死亡时：飞出 {0} 枚碎片，造成 {1}（{3}）点伤害"),
    ("Txt_Effect_AlienEyes", "Every {4} s: {0} bolts fly out around you, dealing {1} ({3}) damage",
     "每 {4} 秒：向四周射出 {0} 道光弹，造成 {1}（{3}）点伤害"),
    ("Txt_Effect_FullMeal", "Food eaten at full health: +{0} {1}, at most {2} per wave",
     "满血时进食：{1} +{0}，每波最多 {2}"),
    ("Txt_Effect_ConvertWaveEnd", "At the end of a wave {0}% of your {1} turns into {2} ({4} for every {3})",
     "每波结束时，{0}% 的{1}转化为{2}（每 {3} 换 {4}）"),
    ("Txt_Effect_ClassDamage", "+{0} damage for {2} weapons", "{2}武器伤害 +{0}"),
    ("Txt_Effect_PlantGarden", "Plants a garden that grows fruit during each wave", "种下一片园圃，每波都会结出果实"),
    ("Txt_Effect_Turret", "Builds a turret every {2} s: {3} shot of {0} ({1}) damage at a time, bouncing {4} times",
     "每 {2} 秒建造一座炮塔：每次 {3} 发子弹，每发 {0}（{1}）点伤害，弹射 {4} 次"),
    ("Txt_Effect_FlameTurret",
     "Builds a flame turret every wave: its shots set enemies on fire for {0} ({1}) damage per second for {2} s",
     "每波建造一座火焰炮塔：其射击点燃敌人，每秒 {0}（{1}）点伤害，持续 {2} 秒"),
    ("Txt_Effect_WanderingBot",
     "A bot circles you every wave, slowing the enemies it touches and shooting {3} bolt of {0} ({1}) damage at a time",
     "每波有一台机器人绕着你巡逻，减速碰到的敌人，每次射出 {3} 发 {0}（{1}）点伤害的光弹"),
    ("Txt_Effect_LandMine", "Lays a land mine every {2} s: it explodes for {0} ({1}) damage when an enemy steps off it",
     "每 {2} 秒埋下一颗地雷：敌人踩上后离开时爆炸，造成 {0}（{1}）点伤害"),
    ("Txt_Effect_MinWeaponTier", "Weapons in the shop are tier {0} or higher", "商店中的武器至少为 {0} 级"),
    ("Txt_Effect_MaxHPCap", "Max HP can never go above {0}", "最大生命值永远不会超过 {0}"),
    ("Txt_Effect_HealWhenTaken", "Heals as much as food does when taken", "获得时回复与食物等量的生命"),
    ("Txt_Effect_Pacifist", "+{0} materials for every enemy still alive when a wave ends",
     "每波结束时，每个存活的敌人给予 +{0} 材料"),
    ("Txt_Effect_Mix", "Fights alongside {0}", "与{0}并肩作战"),
    ("Txt_Effect_WeaponNote_Censer", "Its smoke keeps the wounded on their feet", "它的烟雾让伤者继续站立"),
    ("Txt_Effect_WeaponSlowZone", "Leaves a freezing mist where it hits", "命中处留下一片冰雾"),
    ("Txt_Effect_WeaponShards", "Each hit bursts into {0} shards dealing {1} ({3}) damage",
     "每次命中迸出 {0} 枚碎片，造成 {1}（{3}）点伤害"),
    ("Txt_Effect_WeaponKills", "+{0} {1} for every {2} kills with this weapon", "用此武器每击杀 {2} 个敌人：{1} +{0}"),
    ("Txt_Effect_WeaponStack", "{0} {1} for every other {2} you carry", "每多携带一把{2}：{1} {0}"),
    ("Txt_Effect_StatGainUp", "Every point of {0} you gain is worth {1}% more", "获得的{0}效果提高 {1}%"),
    ("Txt_Effect_WeaponExplodes", "Hits explode ({0}% chance)", "命中时爆炸（{0}% 几率）"),
    ("Txt_Effect_WeaponBurns", "Burns the target: {0} ({2}) damage per second for {1} s",
     "灼烧目标：每秒 {0}（{2}）点伤害，持续 {1} 秒"),
    ("Txt_Effect_DifficultyEnemyHealth", "Enemies have {0}% more health", "敌人生命值提高 {0}%"),
    ("Txt_Effect_DifficultyEnemyDamage", "Enemies deal {0}% more damage", "敌人伤害提高 {0}%"),
    ("Txt_Effect_DoubleBoss", "The last wave brings two bosses at once", "最后一波同时出现两个首领"),
    # Level pass.
    ("Txt_Pass_Name_Diamond", "Diamonds", "钻石"),
    ("Txt_Pass_Info_Diamond", "{0} diamonds", "{0} 颗钻石"),
    ("Txt_Pass_Info_Stat", "Every run starts with +{0}", "每局开始时 +{0}"),
    ("Txt_Pass_Info_Unlock", "Unlocks it for every run", "解锁后每局都可出现"),
]:
    text(k, en, zh)

# Raw keys that pass rewards show as names (a ValueKey reward's name is its stat key).
for k, en, zh in [("stat_max_hp", "Max HP", "最大生命值"), ("stat_armor", "Armor", "护甲"),
                  ("stat_luck", "Luck", "幸运"), ("stat_harvesting", "Harvesting", "收获")]:
    text(k, en, zh)

# Table keys whose names the description builder finds on its own; other rule keys need a line.
NAMED_KEYS = {"stat_max_hp", "stat_hp_regeneration", "stat_lifesteal", "stat_percent_damage",
              "stat_melee_damage", "stat_ranged_damage", "stat_elemental_damage", "stat_attack_speed",
              "stat_crit_chance", "stat_engineering", "stat_range", "stat_armor", "stat_dodge", "stat_speed",
              "stat_luck", "stat_harvesting", "enemy_speed", "map_size", "number_of_enemies", "xp_gain",
              "items_price", "pickup_range", "knockback", "explosion_size", "explosion_damage",
              "weapons_price", "gold_drops", "enemy_gold_drops"}
RULE_TEXT = {"consumable_heal": "Txt_Effect_ConsumableHeal", "chance_double_gold": "Txt_Effect_ChanceDoubleGold",
             "damage_against_bosses": "Txt_Effect_DamageAgainstBosses"}


# ---------------------------------------------------------------------------------------------
class Catalogue:
    """An owned array of shared records: an equal record is listed once and referenced."""

    def __init__(self, name):
        self.name, self.items, self.index = name, [], {}

    def add(self, record, share=True):
        key = json.dumps({k: v for k, v in record.items() if k not in ("OwnerNumber", "Remarks")},
                         sort_keys=True) if share else None
        if key is not None and key in self.index:
            return self.index[key]
        ref = f"@{self.name}/{len(self.items)}"
        self.items.append(record)
        if key is not None:
            self.index[key] = ref
        return ref


def effect(kind, owner_type, owner, key="", value=0, text_key="", custom_key="", storage=0, **fields):
    e = {"$kind": kind, "OwnerNumber": owner, "EffectOwnerType": owner_type, "Key": key}
    if text_key:
        e["TextKey"] = text_key
    e["value"] = value
    if custom_key:
        e["CustomKey"] = custom_key
    if storage:
        e["Storage"] = storage
    e.update(fields)
    return e


def burning(chance, damage, duration):
    return {"Chance": chance, "Damage": damage, "Duration": duration, "Spread": 0, "BurningType": 0}


def scaling(pairs):
    return [{"StatName": s, "StatScale": f} for s, f in pairs]


class Builder:
    def __init__(self):
        self.cat = {n: Catalogue(n) for n in ("CharacterEffects", "WeaponEffects", "PropEffects", "UpgradeEffects")}
        self.prop_index = {}

    def stat_effect(self, catalogue, owner_type, owner, key, value):
        tk = "" if key in NAMED_KEYS else RULE_TEXT[key]
        return self.cat[catalogue].add(effect("Effect", owner_type, owner, key, value, tk))

    def authored_effect(self, row, catalogue, owner_type, owner):
        """One effect of an item or character row of the design table."""
        kind = row[0]
        add = self.cat[catalogue].add
        if kind == "stat":
            return self.stat_effect(catalogue, owner_type, owner, row[1], row[2])
        if kind == "rule":
            return add(effect("Effect", owner_type, owner, row[1], row[2], row[3]))
        if kind == "replace":
            return add(effect("ReplaceEffect", owner_type, owner, row[1], row[2], row[3]))
        if kind == "burn_chance":
            return add(effect("BurnChanceEffect", owner_type, owner, "burn_chance", 0, "Txt_Effect_BurnChance",
                              BurningData=burning(row[1], row[2], row[3])))
        if kind == "explode_on_death":
            stats = {"$kind": "RangedWeaponStats", "damage": row[2], "accuracy": 1.0, "critChance": 0.0,
                     "ScalingStats": scaling([("stat_ranged_damage", 0.5)])}
            return add(effect("ItemExplodingEffect", owner_type, owner, "explode_on_death", 0, "Txt_Effect_ExplodeDeath",
                              Chance=row[1], Scale=row[3], WeaponStats=stats))
        if kind == "remove_speed":
            return add(effect("RemoveSpeedEffect", owner_type, owner, "remove_speed", row[1], "Txt_Effect_RemoveSpeed",
                              MaxRemoved=row[2]))
        if kind == "end_of_wave":
            return add(effect("StatEffect", owner_type, owner, row[1], row[2], "Txt_Effect_EndOfWaveStat",
                              EffectKey="stats_end_of_wave"))
        if kind == "per_stat":
            return add(effect("GainStatForEveryStatEffect", owner_type, owner, row[1], row[2],
                              "Txt_Effect_GainStatForEveryStatEffect", NumberStatScaled=row[3], StatScaled=row[4]))
        if kind == "death_luck_damage":
            return add(effect("ChanceStatDamageEffect", owner_type, owner, row[2], row[3], "Txt_Effect_DmgDeathLuck",
                              "dmg_when_death_from_luck", Chance=row[1]))
        if kind == "gains":
            return add(effect("StatGainsModificationEffect", owner_type, owner, "", row[2], "Txt_Effect_StatGainUp",
                              StatDisplayed=row[1], StatsModified=[row[1]]))
        if kind == "starting_item":
            index = self.prop_index[row[1]]
            return add(effect("StartingItemEffect", owner_type, owner, "starting_item", row[2],
                              ItemType=1, ItemNumber=prop_number(index), Item=f"@AllProp/{index}"))
        if kind in ("projectiles_on_death", "alien_eyes"):
            # A field of the concrete stats type: no kind to name.
            stats = {"damage": row[2], "accuracy": 1.0, "critChance": 0.0, "coolDown": 60, "maxRange": 400, "ScalingStats": scaling([(row[3], row[4])]),
                     "ProjectileTemplatePath": "Prefabs/Projectiles/MagicOrb"}
            if kind == "alien_eyes":
                return add(effect("AlienEyesEffect", owner_type, owner, "alien_eyes", row[1], "Txt_Effect_AlienEyes",
                                  WeaponStats=stats, AutoTargetEnemy=False))
            return add(effect("ProjectileEffect", owner_type, owner, "projectiles_on_death", row[1],
                              "Txt_Effect_ProjectilesOnDeath", WeaponStats=stats, AutoTargetEnemy=True))
        if kind == "full_meal":
            return add(effect("StatWithMaxEffect", owner_type, owner, row[1], row[2], "Txt_Effect_FullMeal",
                              "consumable_stats_while_max", EffectKey="consumable_stats_while_max", MaxValue=row[3]))
        if kind == "convert":
            return add(effect("ConvertStatEffect", owner_type, owner, row[2], row[4], "Txt_Effect_ConvertWaveEnd",
                              EffectKey="convert_stats_end_of_wave", PctConverted=row[1], ToStat=row[3], ToValue=row[5]))
        if kind == "class_bonus":
            return add(effect("ClassBonusEffect", owner_type, owner, "weapon_class_bonus", row[2], "Txt_Effect_ClassDamage",
                              CardType=D.CLASS[row[1]], StatDisplayedName="stat_damage", StatName="Damage"))
        if kind == "garden":
            return add(effect("StructureEffect", owner_type, owner, "structures", 1, "Txt_Effect_PlantGarden",
                              SpawnCooldown=-1, TemplatePath="Prefabs/Structures/Garden",
                              Stats={"damage": 0, "coolDown": 600,
                                     "ScalingStats": scaling([("stat_engineering", 1.0)])},
                              Effects=[], SpawnAroundPlayer=-1, CanBeGrouped=True))
        if kind == "turret":
            return add(turret(owner_type, owner, "Turret", "Txt_Effect_Turret", row[1], row[2], 45, 450,
                              "Prefabs/Projectiles/Bullet", bounce=row[3]))
        if kind == "flame_turret":
            # One turret a wave; its shots deal 1 and burn through the effect it names.
            burn = add(effect("BurningEffect", owner_type, owner, "", 0, "Txt_Effect_WeaponBurns",
                              BurningData=burning(row[1], row[2], row[3])))
            return add(turret(owner_type, owner, "FlameTurret", "Txt_Effect_FlameTurret", -1, 1, 50, 350,
                              "Prefabs/Projectiles/Fireball", effects=[burn], burning_variant=True))
        if kind == "wandering_bot":
            # One bot a wave: it circles the player, so it is never placed with the group.
            return add(turret(owner_type, owner, "WanderingBot", "Txt_Effect_WanderingBot", -1, row[1], 60, 250,
                              "Prefabs/Projectiles/Bullet", engineering=0.5, grouped=False))
        if kind == "land_mine":
            # A mine only explodes: it has no cooldown, range or shot of its own.
            return add(turret(owner_type, owner, "LandMine", "Txt_Effect_LandMine", row[1], row[2], None, None, None,
                              around_player=400))
        if kind == "min_weapon_tier":
            return add(effect("TierEffect", owner_type, owner, "min_weapon_tier", row[1], "Txt_Effect_MinWeaponTier"))
        if kind == "hp_cap":
            return add(effect("HpCapEffect", owner_type, owner, "hp_cap", row[1], "Txt_Effect_MaxHPCap",
                              SetCapToCurrentMaxHp=False))
        if kind == "heal":
            return add(effect("HealingEffect", owner_type, owner, "consumable_heal", row[1], "Txt_Effect_HealWhenTaken"))
        if kind == "pacifist":
            return add(effect("PacifistEffect", owner_type, owner, "pacifist", row[1], "Txt_Effect_Pacifist"))
        if kind == "mix":
            return add(effect("MixEffect", owner_type, owner, "mix", row[1], "Txt_Effect_Mix"))
        raise SystemExit(f"unknown effect kind {kind}")


def turret(owner_type, owner, template, text_key, spawn_cooldown, damage, cooldown, max_range, projectile,
           bounce=0, effects=(), engineering=1.0, grouped=True, around_player=200, burning_variant=False):
    """A structure kind an item places, described as a turret; its damage scales with engineering.
    Stats a kind does not use (None) are left out."""
    stats = {"damage": damage, "coolDown": cooldown, "maxRange": max_range, "critChance": 0.0, "NbProjectiles": 1,
             "Bounce": bounce, "ScalingStats": scaling([("stat_engineering", engineering)]),
             "ProjectileTemplatePath": projectile}
    return effect("TurretEffect", owner_type, owner, "structures", 1, text_key, SpawnCooldown=spawn_cooldown,
                  TemplatePath=f"Prefabs/Structures/{template}",
                  Stats={k: v for k, v in stats.items() if v is not None}, Effects=list(effects),
                  SpawnAroundPlayer=around_player, CanBeGrouped=grouped, ShootingAnimationSpeed=1.0,
                  IsBurning=burning_variant, IsSpawning=False)


def prop_number(index):
    return 3001 + index


def weapon_number(w, tier):
    return 2000 + (w + 1) * 10 + tier


# ---------------------------------------------------------------------------------------------
def card(cid, number, types, name, item_type, icon, effects=(), upgrades=(), describe="", upgrade_ids="", remarks=""):
    return {"ID": cid, "CardNumber": number, "CardTypes": list(types), "ItemName": name, "ItemType": item_type,
            "IconPath": icon, "PropertyDescribe": describe, "Effects": list(effects), "UpgradeIds": upgrade_ids,
            "UpgradeDatas": list(upgrades), "Remarks": remarks}


def build_items(b):
    props = []
    for i, it in enumerate(D.ITEMS):
        b.prop_index[it["name"]] = i
    for i, it in enumerate(D.ITEMS):
        name = text(f"Txt_Item_Name_{it['name']}", it["en"], it["zh"])
        kind = it.get("kind")
        types, item_type, limit = [CARD_PROP], "Txt_GameUI_Item", 0
        if kind == "Unique":
            types.append(CARD_UNIQUE)
            item_type += ",Txt_Type_Unique"
        elif kind:
            types.append(CARD_ASTRICT)
            item_type += ",Txt_Type_Limited"
            limit = kind[1]
        number = it.get("number", prop_number(i))
        effects = [b.authored_effect(s, "PropEffects", OWNER_PROP, number) for s in it["effects"]]
        # Every item has its own icon, drawn by tools/art from the item's name.
        c = card(i, number, types, name, item_type, f"sprites/items/{it['name']}.png", effects)
        c.update({"PropLevel": it["tier"], "BasePropPrice": it["price"], "PropDefaultLock": not it.get("locked", False),
                  "AppearanceContent": "", "AppearanceDatas": [], "NumberLimit": limit, "Tags": it["tags"]})
        props.append(c)
    return props


def weapon_stats(w, t):
    ranged = w["attack"] == D.SHOOT
    s = {"$kind": "RangedWeaponStats" if ranged else "MeleeWeaponStats",
         "coolDown": w["cooldown"][t], "damage": w["damage"][t], "accuracy": 0.92 if ranged else 1.0,
         "critChance": w["crit"][t], "critDamage": w.get("crit_damage", 1.5), "minRange": 0,
         "maxRange": w["range"], "knockback": w["knockback"], "effectScale": 1.0,
         "lifeSteal": w.get("lifesteal", [0.0] * 4)[t], "Remarks": f"{w['en']} tier {t + 1}",
         "ScalingStats": scaling([(stat, f[t]) for stat, f in w["scaling"]]), "ShootingSoundPaths": list(w.get("sounds", [])),
         "IsHealing": False, "CustomOnCooldownSpritePath": "", "Recoil": 25 if ranged else 0,
         "RecoilDuration": 0.1, "AdditionalCooldownEveryXShots": -1, "AdditionalCooldownMultiplier": -1.0,
         "BurningData": burning(0.0, 0, 0), "DamageStack": 0, "AttackSpeedMod": 0.0}
    if ranged:
        s.update({"NbProjectiles": 1, "ProjectileSpread": 0.0, "Piercing": w.get("piercing", [0] * 4)[t],
                  "PiercingDmgReduction": 0.3, "Bounce": w.get("bounce", [0] * 4)[t], "BounceDmgReduction": 0.5,
                  "ProjectileSpeed": 3000, "InCreaseProjectileSpeedWithRange": False,
                  "ProjectileTemplatePath": w["projectile"]})
    else:
        s.update({"DealDmgOnReturen": w["attack"] == D.SWEEP, "AlternateAttackType": False})
    return s


def build_weapons(b, weapon_upgrades, props):
    cards = []
    tag_of = {"Precise": "ranged", "Gun": "ranged", "Ethereal": "elemental", "Elemental": "elemental",
              "Tool": "engineering", "Explosive": "explosive", "Medical": "hp", "Support": "armor"}
    levelup_of = {s[0]: [4000 + i * 10 + t for t in range(1, 5)] for i, s in enumerate(D.STATS)}
    for wi, w in enumerate(D.WEAPONS):
        name = text(f"Txt_Weapon_Name_{w['name']}", w["en"], w["zh"])
        first = weapon_number(wi, 1)
        ups = []
        for level, (dmg, cd, crit) in enumerate(D.WEAPON_UPGRADE_LEVELS, 1):
            ups.append(f"@AllWeaponUpgrade/{len(weapon_upgrades)}")
            weapon_upgrades.append({"CardNumber": first, "Effects": [], "Remarks": f"{w['en']} upgrade {level}",
                                    "CoolDown": cd, "Damage": dmg, "Accuracy": 0.0, "CritChance": crit,
                                    "CritDamage": 0.0, "MinRange": 0, "MaxRange": 0, "Knockback": 0,
                                    "LifeSteal": 0.0, "ScalingStats": []})
        same_class = [str(weapon_number(j, 1)) for j, o in enumerate(D.WEAPONS)
                      if j != wi and set(o["classes"]) & set(w["classes"])]
        tags = {tag_of.get(c, "melee" if w["attack"] != D.SHOOT else "ranged") for c in w["classes"]}
        rec_props = [str(p["CardNumber"]) for p in props if set(p["Tags"]) & tags][:6]
        # Every tier of the level-ups of the stats it scales with: late waves offer tiers 2 to 4.
        rec_levelups = [str(n) for stat, _ in w["scaling"] if stat in levelup_of for n in levelup_of[stat]]
        for t in range(4):
            number = weapon_number(wi, t + 1)
            effects = []
            for key, values in w.get("effects", []):
                effects.append(b.stat_effect("WeaponEffects", OWNER_WEAPON, number, key, values[t]))
            if "burning" in w:
                bd = w["burning"]
                effects.append(b.cat["WeaponEffects"].add(effect(
                    "BurningEffect", OWNER_WEAPON, number, "", 0, "Txt_Effect_WeaponBurns",
                    BurningData=burning(bd["chance"], bd["damage"][t], bd["duration"][t]))))
            if "exploding" in w:
                ex = w["exploding"]
                effects.append(b.cat["WeaponEffects"].add(effect(
                    "ExplodingEffect", OWNER_WEAPON, number, "", 0, "Txt_Effect_WeaponExplodes",
                    Chance=ex["chance"], Scale=ex["scale"][t], BaseSmokeAmount=40, SoundDBMod=0.1)))
            for marker in w.get("markers", []):
                effects.append(weapon_marker(b, marker, number, t))
            c = card(len(cards), number, [D.CLASS[x] for x in w["classes"]], name,
                     ",".join(D.CLASS_TEXT[x] for x in w["classes"]), w["sprite"], effects, ups,
                     upgrade_ids=f"{len(ups)} levels shared by every tier")
            c.update({"AttackType": w["attack"], "InGameSpritePath": w["sprite"], "BaseWeaponPrice": w["price"][t],
                      "WeaponLevel": t + 1, "WeaponDefaultLock": w["unlocked"], "Stats": weapon_stats(w, t),
                      "HigherLevelCard": f"@AllWeapon/{len(cards) + 1}" if t < 3 else None,
                      "RecommendWeapons": same_class, "RecommendProps": rec_props,
                      "RecommendLevelUps": rec_levelups})
            cards.append(c)
    return cards


def weapon_marker(b, marker, number, t):
    """A weapon's own rule: a marker its stats or its hits read, or a bonus it carries."""
    kind = marker[0]
    add = b.cat["WeaponEffects"].add
    if kind == "note":
        return add(effect("NullEffect", OWNER_WEAPON, number, "", 0, marker[1]))
    if kind == "slow_zone":
        return add(effect("SlowInZoneEffect", OWNER_WEAPON, number, "", 0, "Txt_Effect_WeaponSlowZone"))
    if kind == "shards":
        stats = {"damage": marker[2][t], "accuracy": 1.0, "critChance": 0.0,
                 "coolDown": 60, "maxRange": 200, "ScalingStats": scaling([("stat_ranged_damage", 0.5)]),
                 "ProjectileTemplatePath": "Prefabs/Projectiles/Bullet"}
        return add(effect("ProjectilesOnHitEffect", OWNER_WEAPON, number, "", marker[1][t], "Txt_Effect_WeaponShards",
                          weaponStats=stats, AutoTargetEnemy=True))
    if kind == "kills":
        return add(effect("GainStatEveryKilledEnemiesEffect", OWNER_WEAPON, number, "", marker[3][t],
                          "Txt_Effect_WeaponKills", Stat=marker[1], StatNumber=marker[2]))
    if kind == "stack":
        return add(effect("WeaponStackEffect", OWNER_WEAPON, number, "", marker[1][t], "Txt_Effect_WeaponStack",
                          WeaponStackedName=f"Txt_Weapon_Name_{marker[2]}", WeaponStackedID=f"Txt_Weapon_Name_{marker[2]}",
                          StatDisplayedName="Txt_GameUI_Damage", StatName="Damage"))
    if kind == "bonus":
        return add(effect("WeaponBonusEffect", OWNER_WEAPON, number, marker[1], marker[2][t]))
    raise SystemExit(f"unknown weapon rule {kind}")


def weapon_index(name):
    for i, w in enumerate(D.WEAPONS):
        if w["name"] == name:
            return i
    raise SystemExit(f"unknown weapon {name}")


def build_characters(b, upgrades, appearance):
    chars = []
    for ci, ch in enumerate(D.CHARACTERS):
        name = text(f"Txt_Character_Name_{ch['name']}", ch["en"], ch["zh"])
        desc = text(f"Txt_Character_Desc_{ch['name']}", ch["desc_en"], ch["desc_zh"])
        effects = [b.authored_effect(s, "CharacterEffects", OWNER_CHARACTER, ch["number"]) for s in ch["effects"]]
        ups = []
        for level in range(1, 11):
            key, value = ("stat_max_hp", 1) if level % 2 else ch["signature"]
            ref = b.stat_effect("UpgradeEffects", OWNER_UPGRADE, ch["number"], key, value)
            ups.append(f"@AllUpgrade/{len(upgrades)}")
            upgrades.append({"CardNumber": ch["number"], "Effects": [ref], "Remarks": f"{ch['en']} upgrade {level}"})
        firsts = [weapon_index(n) * 4 for n in ch["weapons"]]
        c = card(ci, ch["number"], [CARD_CHARACTER], name, "Txt_GameUI_Character", ch["icon"], effects, ups,
                 describe=desc, upgrade_ids="10 levels: max HP on odd levels, the signature stat on even ones")
        c.update({"DefaultLockState": ch["unlocked"], "FirstWeaponContent": ", ".join(ch["weapons"]),
                  "FirstWeapons": [f"@AllWeapon/{i}" for i in firsts],
                  # The armature's "Body" slot shows each character's body: no picture is laid over it.
                  "AppearanceContent": "", "AppearanceDatas": [], "WantedTags": ch["tags"],
                  "MixLimit": [], "RecommendWeapons": [str(weapon_number(weapon_index(n), 1)) for n in ch["recommend"]]})
        chars.append(c)
    return chars


# The stat icons of the stats panel, which the level-up cards of each stat show too.
STAT_ICONS = {k: f"sprites/ui/stats/{f}.png" for k, f in [
    ("stat_max_hp", "max_hp"), ("stat_hp_regeneration", "regeneration"), ("stat_lifesteal", "lifesteal"),
    ("stat_percent_damage", "damage"), ("stat_melee_damage", "melee"), ("stat_ranged_damage", "ranged"),
    ("stat_elemental_damage", "elemental"), ("stat_attack_speed", "attack_speed"), ("stat_crit_chance", "crit"),
    ("stat_engineering", "engineering"), ("stat_range", "range"), ("stat_armor", "armor"), ("stat_dodge", "dodge"),
    ("stat_speed", "speed"), ("stat_luck", "luck"), ("stat_harvesting", "harvesting")]}


def build_levelups(b):
    cards = []
    for si, (key, suffix, values) in enumerate(D.STATS):
        name = f"Txt_LevelUp_Name_{suffix}"
        en, zh = TEXTS[f"Txt_Stats_Name_{suffix}"]
        text(name, en.lstrip("% ").strip(), zh.lstrip("%"))
        for t, v in enumerate(values):
            number = 4000 + si * 10 + t + 1
            ref = b.stat_effect("UpgradeEffects", OWNER_UPGRADE, number, key, v)
            c = card(len(cards), number, [CARD_LEVELUP], name, "Txt_GameUI_Upgrade", STAT_ICONS[key], [ref])
            c["LevelUpCardLevel"] = t + 1
            cards.append(c)
    return cards


def build_difficulties(b):
    cards = []
    for level, d in enumerate(D.DIFFICULTIES):
        name = text(f"Txt_Difficulty_Name_{level}", d["en"], d["zh"])
        add = b.cat["UpgradeEffects"].add
        effects = []
        if d["health"]:
            effects.append(add(effect("Effect", OWNER_NONE, 5000 + level, "enemy_health", d["health"],
                                      "Txt_Effect_DifficultyEnemyHealth")))
        if d["damage"]:
            effects.append(add(effect("Effect", OWNER_NONE, 5000 + level, "enemy_damage", d["damage"],
                                      "Txt_Effect_DifficultyEnemyDamage")))
        if d.get("double_boss"):
            effects.append(add(effect("Effect", OWNER_NONE, 5000 + level, "double_boss", 1, "Txt_Effect_DoubleBoss")))
        c = card(level, 5000 + level, [CARD_DIFFICULTY], name, "Txt_GameUI_Difficulty", "sprites/floor/arena_tile.png",
                 effects)
        c.update({"DifficultyLevel": level, "LevelTime": list(D.WAVE_TIMES), "MaxEnemies": d["max_enemies"],
                  "MaxWave": len(D.WAVE_TIMES),
                  "DifficultyMapInfor": {"IconName": f"sprites/ui/maps/difficulty_{level}.png", "MapAssetName": f"Maps/Arena_{level}",
                                         "BGMPaths": [], "MapColor": d["color"]},
                  "CurMaxEnemies": d["max_enemies"], "testNumber": 100})
        cards.append(c)
    return cards


# ---------------------------------------------------------------------------------------------
def unit_stats(template, hp, hp_w, speed, rnd, dmg, dmg_w, armor, armor_w, coins, drop, box, kb, info,
               always=False, remarks=""):
    return {"TemplatePath": template, "Health": hp, "HealthIncreaseEachWave": hp_w, "Speed": speed,
            "SpeedRandomization": rnd, "Damage": dmg, "DamageIncreaseEachWave": dmg_w, "CoinsDropped": coins,
            "BaseDropChance": drop, "ItemDropChance": box, "AttackCD": 1.0, "knockback_resistance": kb,
            "can_drop_consumables": True, "always_drop_consumables": always, "Armor": armor,
            "ArmorIncreaseEachWave": armor_w, "UnitInformation": info, "Remarks": remarks}


def build_monsters():
    out, index = [], {}
    for m in D.MONSTERS:
        info = text(f"Txt_Unit_Info_{m['name']}", m["info_en"], m["info_zh"])
        index[m["name"]] = len(out)
        out.append({"ID": len(out), "Nubmer": 6001 + len(out), "Name": m["en"],
                    "Settings": unit_stats(f"Prefabs/Monsters/Monster_{m['name']}", m["hp"], m["hp_w"], m["speed"],
                                           m["rnd"], m["dmg"], m["dmg_w"], m["armor"], m["armor_w"], m["coins"],
                                           m["drop"], m["box"], m["kb"], info, remarks=m["en"]),
                    "Remarks": f"SkeletonData/Monster_{m['name']}"})
    for i, m in enumerate(D.BOSSES):
        info = text(f"Txt_Unit_Info_{m['name']}", m["info_en"], m["info_zh"])
        index[m["name"]] = len(out)
        out.append({"ID": len(out), "Nubmer": 6101 + i, "Name": m["en"],
                    "Settings": unit_stats(f"Prefabs/Bosses/{m['sprite']}", m["hp"], m["hp_w"], m["speed"], 0,
                                           m["dmg"], m["dmg_w"], m["armor"], m["armor_w"], m["coins"], 1.0, 1.0, 1.0,
                                           info, always=True, remarks=m["en"]),
                    "Remarks": f"SkeletonData/{m['sprite']}"})
    # The elites' one record is here; the item database names them by number. They come last,
    # so no wave entry's index moves.
    for e in build_elites():
        index[e["Name"]] = len(out)
        out.append(dict(e, ID=len(out)))
    return out, index


def build_elites():
    out = []
    base = {m["name"]: m for m in D.MONSTERS}
    for i, e in enumerate(D.ELITES):
        info = text(f"Txt_Unit_Info_{e['name']}", f"An elite {base[e['base']]['en'].lower()}, far bigger and far angrier.",
                    f"精英{base[e['base']]['zh']}，个头更大，脾气更坏。")
        text(f"Txt_Unit_Name_{e['name']}", e["en"], e["zh"])
        out.append({"ID": i, "Nubmer": 6201 + i, "Name": e["en"],
                    "Settings": unit_stats(f"Prefabs/Elites/Elite_{e['name']}", e["hp"], e["hp_w"], e["speed"], 0,
                                           e["dmg"], e["dmg_w"], e["armor"], 0.2, e["coins"], 1.0, 1.0, 0.9, info,
                                           always=True, remarks=f"elite of {e['base']}"),
                    "Remarks": f"SkeletonData/Monster_{e['base']} at twice the size"})
    return out


def group(timing, units, repeating=999, interval=3, reduce=0, min_interval=1, area=-1, chance=1.0,
          boss=False, horde=False, min_difficulty=0, min_wave=0, max_wave=99, note=""):
    return {"spawn_chance": chance, "spawn_timing": timing, "repeating": repeating, "repeating_interval": interval,
            "reduce_repeating_interval": reduce, "min_repeating_interval": min_interval, "area": area,
            "spawn_dist_away_from_edges": 0 if area < 0 else 50, "spawn_edge_of_map": False,
            "WaveUnitsContents": note, "wave_units_data": units, "is_neutral": False, "is_boss": boss,
            "is_horde": horde, "min_difficulty": min_difficulty, "min_wave": min_wave, "max_wave": max_wave}


class UnitEntries:
    """AllWaveUnitData: one entry per (monster, counts, kind); groups point at them."""

    def __init__(self, monsters, index):
        self.cat, self.monsters, self.index = Catalogue("AllWaveUnitData"), monsters, index

    def __call__(self, name, lo, hi, kind=ENEMY, chance=1.0):
        i = self.index[name]
        return self.cat.add({"Number": f"{name} {lo}-{hi}", "UnitType": kind, "min_number": lo, "max_number": hi,
                             "spawn_chance": chance, "MonsterSettingsContent": self.monsters[i]["Name"],
                             "UnitData": f"@AllMonsters/{i}", "Remarks": ""})


FODDER = ["Slime", "Bat", "Jelly", "Ghost", "Imp"]
SWARM = ["Bat", "Ghost", "Imp"]
BRUISER = ["Spiker", "Crab", "Worm", "Cactus"]
SHOOTER = ["Shroom", "Eye"]


def wave_monsters(w):
    """The kinds that have joined by wave w, and the newest of a pool."""
    joined = [m for x in range(1, w + 1) for m in D.JOINS.get(x, [])]
    return lambda pool, n=1: [m for m in reversed(joined) if m in pool][:n]


def build_waves(u):
    waves = []
    for w, (stream, interval, swarm, bruiser, shooter, golems) in enumerate(D.WAVES, 1):
        dur, latest = D.WAVE_TIMES[w - 1], wave_monsters(w)
        groups = [group(1, [u(m, *stream) for m in latest(FODDER, 2)], interval=interval, note="stream")]
        if swarm:
            groups.append(group(max(5, dur // 4), [u(m, swarm[0], swarm[1]) for m in latest(SWARM)],
                                interval=swarm[2], area=120, note="swarm"))
        if bruiser:
            groups.append(group(dur // 3, [u(m, bruiser[0], bruiser[1]) for m in latest(BRUISER)],
                                interval=bruiser[2], note="bruisers"))
        if shooter:
            groups.append(group(max(6, dur // 2 - 5), [u(m, shooter[0], shooter[1]) for m in latest(SHOOTER)],
                                interval=shooter[2], note="shooters"))
        if golems:
            groups.append(group(dur // 3, [u("Golem", golems[0], golems[1])], interval=golems[2], note="golems"))
        if w in D.BOSS_WAVES:
            groups.append(group(1, [u(b, 1, 1, BOSS) for b in D.BOSS_WAVES[w]], repeating=0, boss=True,
                                note="boss"))
        waves.append({"WaveNumber": str(w), "GroupsData": groups, "Remarks": f"{dur} s"})
    return waves


def firings(dur, timing, interval):
    """How often a repeating group fires in a wave of dur seconds."""
    return 0 if timing > dur else 1 + (dur - timing) // interval


def balance_table(game):
    """Per wave at difficulty 0: units sent, coins, health per second asked of the player and the
    ratio to the expected damage per second of a new player's build."""
    monsters, units = game["AllMonsters"], game["AllWaveUnitData"]
    rows = []
    for w, wave in enumerate(game["AllWaveData"], 1):
        W, dur = w - 1, D.WAVE_TIMES[w - 1]
        count = coins = hp = 0.0
        for g in wave["GroupsData"]:
            n = 1 if g["repeating"] == 0 else firings(dur, g["spawn_timing"], g["repeating_interval"])
            for ref in g["wave_units_data"]:
                entry = units[int(ref.split("/")[1])]
                stats = monsters[int(entry["UnitData"].split("/")[1])]["Settings"]
                k = n * (entry["min_number"] + entry["max_number"]) / 2
                health = stats["Health"] + stats["HealthIncreaseEachWave"] * W
                if entry["UnitType"] == BOSS:
                    health *= 0.85 if W <= 11 else 1.0
                    if w == len(D.WAVE_TIMES):
                        k /= len(g["wave_units_data"])  # one boss of the group on the last wave
                count += k
                coins += k * stats["CoinsDropped"]
                hp += k * health
        rows.append((w, dur, round(count), round(coins), round(hp / dur), round(hp / dur / D.PLAYER_DPS[w - 1], 2)))
    return rows


# ---------------------------------------------------------------------------------------------
def build_game_data():
    b = Builder()
    upgrades, weapon_upgrades, appearance = [], [], []
    props = build_items(b)
    weapons = build_weapons(b, weapon_upgrades, props)
    chars = build_characters(b, upgrades, appearance)
    levelups = build_levelups(b)
    diffs = build_difficulties(b)
    monsters, index = build_monsters()
    u = UnitEntries(monsters, index)
    waves = build_waves(u)
    every_wave = [group(15, [u("Bat", 2, 3)], interval=12, min_difficulty=3, note="stragglers on hard levels")]
    hordes = [
        group(4, [u("Bat", 8, 12), u("Slime", 6, 9)], interval=9, area=250, horde=True, min_wave=11, max_wave=12),
        group(4, [u("Imp", 7, 10), u("Jelly", 6, 9)], interval=9, area=250, horde=True, min_wave=14, max_wave=15),
        group(4, [u("Ghost", 8, 12), u("Imp", 6, 8)], interval=8, area=250, horde=True, min_wave=17, max_wave=18),
    ]
    extra = [group(8, [u("Slime", 3, 5), u("Spiker", 1, 2)], interval=10, note="extra enemies"),
             group(20, [u("Bat", 4, 6)], interval=12, area=150, note="extra enemies")]
    endless_units = [u("Golem", 1, 2), u("Imp", 4, 6), u("Eye", 1, 2), u("Worm", 2, 3), u("Cactus", 1, 2)]
    endless = [group(10, [], interval=10, note="endless pattern"), group(20, [], interval=8, area=200,
                                                                        note="endless pattern")]
    elite = group(3, [], repeating=0, area=200, note="the elite joins this group")
    ai_weapons = []
    for ch in D.CHARACTERS:
        first = [weapon_index(n) for n in ch["weapons"]]
        plan = []
        for w in range(len(D.WAVE_TIMES)):
            tier = min(4, 1 + w // 5)
            count = min(len(first), 1 + w // 4) if len(first) > 1 else 1 + w // 5
            picks = [first[i % len(first)] for i in range(min(6, count))]
            plan.append(",".join(str(weapon_number(p, tier)) for p in picks))
        ai_weapons.append({"CardNumber": ch["number"], "WeaponIds": plan})
    player = unit_stats("Prefabs/Player/LocalPlayer", 10, 0.0, D.PLAYER_SPEED, 0, 0, 0.0, 0, 0.0, 0, 0.0, 0.0, 0.0, "")
    ai_player = unit_stats("Prefabs/Player/AIPlayer", 10, 0.0, D.AI_PLAYER_SPEED, 0, 0, 0.0, 0, 0.0, 0, 0.0, 0.0, 0.0, "")
    live_banned_props = [str(p["CardNumber"]) for p in props if p["ItemName"] in
                         ("Txt_Item_Name_GreedyCrown", "Txt_Item_Name_PhilosophersCoin")]
    return {
        "SkeletonOffset": [3, -7, 0],
        "LevelTextColors": [[1, 1, 1, 1], [0, 0.502, 1, 1], [0.867, 0, 1, 1], [1, 0, 0.039, 1]],
        "OutLineMaterial": "Materials/Outline",
        "FlashMaterial": "Materials/HitFlash",
        "PlayerStats": player,
        "LocalPlayerTemplate": "Prefabs/Player/LocalPlayer",
        "AIPlayerTemplate": "Prefabs/Player/AIPlayer",
        "AIPlayerStats": ai_player,
        "CharacterEffects": b.cat["CharacterEffects"].items,
        "WeaponEffects": b.cat["WeaponEffects"].items,
        "PropEffects": b.cat["PropEffects"].items,
        "UpgradeEffects": b.cat["UpgradeEffects"].items,
        "AllCharacter": chars,
        "AllWeapon": weapons,
        "AllProp": props,
        "AllDifficulty": diffs,
        "AllLevelUpCards": levelups,
        "AllMonsters": monsters,
        "AllWaveData": waves,
        "GroupsDataInAllWaves": every_wave,
        "HordeGroups": hordes,
        "ExtraGroups": extra,
        "EndlessGroups": endless,
        "EndlessUnitGroups": endless_units,
        "EndlessEnemy": [f"@AllMonsters/{index[n]}" for n in ("Imp", "Worm", "Eye", "Cactus", "Golem")],
        "EliteGroup": elite,
        "AllWaveUnitData": u.cat.items,
        "AppearanceData": appearance,
        "AIWeapon": ai_weapons,
        "LimitWeaponIds": "",
        "LimitPropIds": ",".join(live_banned_props),
        "LimitUpgradeIds": "",
        "AllUpgrade": upgrades,
        "AllWeaponUpgrade": weapon_upgrades,
    }


def build_item_service():
    effects = Catalogue("SetBonusEffects")
    sets = []
    for cls, (key, values) in D.SET_BONUSES.items():
        bonuses = []
        for v in values:
            tk = "" if key in NAMED_KEYS else RULE_TEXT[key]
            bonuses.append({"Effects": [effects.add(effect("Effect", OWNER_NONE, D.CLASS[cls], key, v, tk))]})
        sets.append({"WeaponClass": D.CLASS[cls], "Effects": [], "SetBonuses": bonuses,
                     "Remarks": f"{cls}: {key} for 2 to 6 weapons"})
    return {
        "Elites": [e["Nubmer"] for e in build_elites()],
        "PickTemplate": "Prefabs/Pickups/PickupLoot",
        "PickupItem": "Prefabs/Pickups/PickupItem",
        "Sets": sets,
        "StatMaxHpSprite": "sprites/ui/stats/max_hp.png",
        "BoxSprite": "sprites/pickups/box.png",
        "LegendaryBoxSprite": "sprites/pickups/legendary_box.png",
        "ShopNPC": "Prefabs/Npc/ShopNPC",
        "LevelNPC": "Prefabs/Npc/LevelNPC",
        "GhostBurningParticles": "",
        "TorchBurningParticles": "",
        "BurningParticles": "Prefabs/Fx/BurningParticles",
        "RunSmoke": "Prefabs/Fx/RunSmoke",
        "LevelHeadBackground": [f"sprites/ui/cards/frame_{t}.png" for t in range(1, 5)],
        "LevelMaskBackground": [f"sprites/ui/cards/detail_{t}.png" for t in range(1, 5)],
        "UnlockSprite": "sprites/ui/unlock.png",
        "LockSprite": "sprites/ui/lock.png",
        "ForkSprite": "sprites/ui/slot_disabled.png",
        "SetBonusEffects": effects.items,
    }


def build_store(game):
    # A level every PASS_SECONDS_PER_LEVEL seconds of play. The free track cycles through diamonds,
    # permanent stats and unlocks of the cards that start locked; the advanced track gives more
    # diamonds, a limited stat every fifth level and leaves one level in five empty.
    unlocks = [("Weapon", w["CardNumber"]) for w in game["AllWeapon"] if w["WeaponLevel"] == 1 and not w["WeaponDefaultLock"]]
    # Items with a number of their own (the mix-run item) are given by a rule, never unlocked.
    special = {it["number"] for it in D.ITEMS if "number" in it}
    unlocks += [("Prop", p["CardNumber"]) for p in game["AllProp"]
                if not p["PropDefaultLock"] and p["CardNumber"] not in special]
    unlocks += [("Character", i) for i, c in enumerate(game["AllCharacter"]) if not c["DefaultLockState"]]
    kinds = {"None": 0, "ValueKey": 1, "Weapon": 2, "Character": 3, "Prop": 4, "Diamond": 5}
    names = {"Weapon": {w["CardNumber"]: (w["ItemName"], w["IconPath"]) for w in game["AllWeapon"]},
             "Prop": {p["CardNumber"]: (p["ItemName"], p["IconPath"]) for p in game["AllProp"]},
             "Character": {i: (c["ItemName"], c["IconPath"]) for i, c in enumerate(game["AllCharacter"])}}
    stats = ["stat_max_hp", "stat_armor", "stat_luck", "stat_harvesting"]

    def stat(key, limited):
        return {"IconPath": "sprites/ui/pass/reward_stat", "NameOrKey": key, "Info": "Txt_Pass_Info_Stat",
                "IsLimit": limited, "ItemCardType": kinds["ValueKey"], "Value": 1}

    def diamonds(value):
        return {"IconPath": "sprites/pickups/diamond", "NameOrKey": "Txt_Pass_Name_Diamond",
                "Info": "Txt_Pass_Info_Diamond", "IsLimit": False, "ItemCardType": kinds["Diamond"], "Value": value}

    # An advanced cell with no reward: the page draws an empty placeholder for it.
    empty = {"IconPath": "", "NameOrKey": "", "Info": "", "IsLimit": False, "ItemCardType": kinds["None"], "Value": 0}
    free, paid = [], []
    for level in range(D.PASS_LEVELS):
        if level % 3 == 2 and unlocks:
            kind, value = unlocks.pop(0)
            name, icon = names[kind][value]
            free.append({"IconPath": icon[:-4], "NameOrKey": name, "Info": "Txt_Pass_Info_Unlock", "IsLimit": False,
                         "ItemCardType": kinds[kind], "Value": value})
        elif level % 3 == 1:
            free.append(stat(stats[(level // 3) % len(stats)], False))
        else:
            free.append(diamonds(10 + 5 * (level // 6)))
        if level % 5 == 1:
            paid.append(dict(empty))
        elif level % 5 == 4:
            paid.append(stat(stats[(level // 5) % len(stats)], True))
        else:
            paid.append(diamonds(20 + 10 * (level // 5)))
    return {"LowToMiddleCurrencyRatio": 10, "MiddleToHighCurrencyRatio": 10,
            "PassMaxEX": float(D.PASS_LEVELS * D.PASS_SECONDS_PER_LEVEL),
            "PassData": [{"IsFree": True, "PassItemDatas": free}, {"IsFree": False, "PassItemDatas": paid}]}


# ---------------------------------------------------------------------------------------------
def dump(obj):
    return json.dumps(obj, ensure_ascii=False, indent=1) + "\n"


def outputs():
    game = build_game_data()
    files = {
        "Singletons/GameData.json": dump(game),
        "Singletons/ItemService.json": dump(build_item_service()),
        "Singletons/GameStoreData.json": dump(build_store(game)),
        "Singletons/ProgressData.json": dump({"EnemyScaling": {"Health": 1.0, "Damage": 1.0, "Speed": 1.0}}),
    }
    for lang, col in (("en", 0), ("zh-CN", 1)):
        path = os.path.join(CONTENT, "texts", f"{lang}.json")
        merged = {}
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                merged = json.load(f)
        merged.update({k: v[col] for k, v in TEXTS.items()})
        files[f"texts/{lang}.json"] = json.dumps(dict(sorted(merged.items())), ensure_ascii=False, indent=1) + "\n"
    return files


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--check", action="store_true", help="compare with the committed files instead of writing")
    ap.add_argument("--balance", action="store_true", help="print the balance table of difficulty 0")
    args = ap.parse_args()
    if args.balance:
        print("| wave | seconds | units | coins | health/s | vs. expected DPS |")
        print("|---|---|---|---|---|---|")
        for row in balance_table(build_game_data()):
            print("| " + " | ".join(str(x) for x in row) + " |")
        return 0
    stale = []
    for rel, body in outputs().items():
        path = os.path.join(CONTENT, rel)
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old == body:
            continue
        if args.check:
            stale.append(rel)
        else:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(body)
            print(f"wrote content/{rel}")
    if stale:
        print("out of date: " + ", ".join(stale) + " (run tools/content/make_content.py)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
