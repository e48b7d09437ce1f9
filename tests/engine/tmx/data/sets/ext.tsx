<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" tiledversion="1.8.2" name="ext" tilewidth="8" tileheight="8" tilecount="8" columns="4">
 <image source="../tiles8.png" width="32" height="16"/>
 <tile id="0">
  <properties>
   <property name="type" type="int" value="-1"/>
  </properties>
 </tile>
 <tile id="1">
  <properties>
   <property name="label" value="brick"/>
   <property name="count" type="int" value="42"/>
   <property name="weight" type="float" value="2.5"/>
   <property name="solid" type="bool" value="true"/>
   <property name="tint" type="color" value="#ff804020"/>
   <property name="sound" type="file" value="../sound/hit.mp3"/>
   <property name="target" type="object" value="7"/>
   <property name="note">first line
second line</property>
   <property name="spawn" type="class" propertytype="Spawn">
    <properties>
     <property name="speed" type="float" value="1.5"/>
     <property name="kind" value="snail"/>
    </properties>
   </property>
  </properties>
 </tile>
</tileset>
